#pragma once

// Reads the musical words of a level source: note names ("C#4"), chord symbols ("Am7", "F/A") and
// drum names ("kick"). Each returns nothing for a word it does not know.

#include "tools/levelgen/Score.h"

#include <optional>
#include <string_view>

namespace Korvale::Tavrine::Tools::LevelGen
{

class MusicNotation
{
public:
    // MIDI key of a note name: letter, optional accidentals, octave (C4 = 60).
    static std::optional<int> ParsePitch(std::string_view text);
    // Pitch class of a letter with optional accidentals ("Eb" = 3).
    static std::optional<int> ParsePitchClass(std::string_view text);
    static std::optional<Chord> ParseChord(std::string_view text);
    // General MIDI percussion key of a drum name.
    static std::optional<int> ParseDrum(std::string_view text);
};

} // namespace Korvale::Tavrine::Tools::LevelGen
