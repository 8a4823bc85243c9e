#pragma once

// Listens to a rendered hand track against its staff: the track must sound at the start of every note
// and be silent between the notes, from a little after one note lets go until just before the next.

#include "tools/levelgen/LevelPlan.h"
#include "tools/levelgen/SoundFile.h"

#include <string>
#include <vector>

namespace Korvale::Tavrine::Tools::LevelGen::Tests
{

class HandTrackProbe
{
public:
    // RMS over the first 0.1 s of a note must reach this (-40 dBFS).
    static constexpr double NOTE_ENERGY = 0.01;
    // Between notes no sample may exceed this (-54 dBFS).
    static constexpr double SILENCE_PEAK = 0.002;
    // Room the encoder's smearing of a sound edge is given on either side of a silence.
    static constexpr double EDGE_SECONDS = 0.06;

    static double Rms(const SoundFile::Sound& sound, double from, double to);
    static double Peak(const SoundFile::Sound& sound, double from, double to);
    // Every place where the track does not follow the staff, described; empty when it does.
    static std::vector<std::string> Problems(const SoundFile::Sound& sound, const PlannedStaff& staff);
};

} // namespace Korvale::Tavrine::Tools::LevelGen::Tests
