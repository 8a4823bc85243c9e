/*
 * Turns spans of seconds into levels and uses them to find where a track departs from its staff. A
 * span becomes a range of frames cut to the sound; its RMS tells whether a note is heard, its peak
 * whether a gap is silent. The check walks the notes in list order and carries the latest end so
 * far from one to the next, so it relies on notes sorted by start.
 */
#include "tests/tools/HandTrackProbe.h"

#include "tools/levelgen/Arranger.h"

#include <algorithm>
#include <cmath>
#include <sstream>

namespace Korvale::Tavrine::Tools::LevelGen::Tests
{

namespace
{

// The range is half-open. Its end is clamped no lower than its start, so a span beyond the sound
// or running backwards comes out empty: at 44100 Hz, 0.5 s to 0.4 s gives 22050 to 22050.
std::pair<long, long> Frames(const SoundFile::Sound& sound, double from, double to)
{
    const long first = std::clamp(std::lround(from * sound.sampleRate), 0L, sound.Frames());
    const long last = std::clamp(std::lround(to * sound.sampleRate), first, sound.Frames());
    return {first, last};
}

} // namespace

double HandTrackProbe::Rms(const SoundFile::Sound& sound, double from, double to)
{
    const auto [first, last] = Frames(sound, from, to);
    double sum = 0;
    for (long f = first; f < last; ++f)
    {
        for (int c = 0; c < sound.channels; ++c)
        {
            const double v = sound.samples[static_cast<std::size_t>(f * sound.channels + c)];
            sum += v * v;
        }
    }
    const long count = (last - first) * sound.channels;
    // A note starting past the end of the track has no samples; it counts as 0, and so as not
    // heard, where the division would give NaN.
    return count > 0 ? std::sqrt(sum / static_cast<double>(count)) : 0;
}

double HandTrackProbe::Peak(const SoundFile::Sound& sound, double from, double to)
{
    const auto [first, last] = Frames(sound, from, to);
    double peak = 0;
    for (long f = first * sound.channels; f < last * sound.channels; ++f)
    {
        peak = std::max(peak, static_cast<double>(std::abs(sound.samples[static_cast<std::size_t>(f)])));
    }
    return peak;
}

std::vector<std::string> HandTrackProbe::Problems(const SoundFile::Sound& sound, const PlannedStaff& staff)
{
    std::vector<std::string> problems;
    const double length = static_cast<double>(sound.Frames()) / sound.sampleRate;
    auto expectSilence = [&](double from, double to, const std::string& where)
    {
        // Skips negative spans too: a first note at 0 s asks for silence from 0 to -0.06.
        if (to - from > 0.02)
        {
            const double peak = Peak(sound, from, to);
            if (peak > SILENCE_PEAK)
            {
                std::ostringstream text;
                text << "sound (peak " << peak << ") " << where << ", " << from << " s to " << to << " s";
                problems.push_back(text.str());
            }
        }
    };
    double heardUntil = 0;
    for (std::size_t i = 0; i < staff.notes.size(); ++i)
    {
        const PlannedNote& note = staff.notes[i];
        const double energy = Rms(sound, note.soundStart, note.soundStart + 0.1);
        if (energy < NOTE_ENERGY)
        {
            std::ostringstream text;
            text << "note " << i << " at beat " << note.position << " (" << note.soundStart
                 << " s) is not heard (RMS " << energy << ")";
            problems.push_back(text.str());
        }
        const double silentFrom = i == 0 ? 0 : heardUntil + Arranger::HAND_RELEASE_SECONDS + EDGE_SECONDS;
        expectSilence(silentFrom, note.soundStart - EDGE_SECONDS, "before note " + std::to_string(i));
        // A long note may outlast the one after it, so the latest end counts, not the last.
        heardUntil = std::max(heardUntil, note.soundEnd);
    }
    expectSilence(heardUntil + Arranger::HAND_RELEASE_SECONDS + EDGE_SECONDS, length, "after the last note");
    return problems;
}

} // namespace Korvale::Tavrine::Tools::LevelGen::Tests
