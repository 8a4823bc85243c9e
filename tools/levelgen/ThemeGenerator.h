#pragma once

// Makes a theme's content: reads its score, arranges its looping block and writes the loop, rendered
// unless the theme's clip cache already holds it and brought to the levels' loudness, as one Ogg Vorbis
// clip at its resource path under the content root ("Menu/audio/root" becomes Menu/audio/root.ogg).

#include "tools/levelgen/ClipRecipe.h"
#include "tools/levelgen/LoudnessGain.h"
#include "tools/levelgen/Score.h"

#include <filesystem>
#include <string>

namespace Korvale::Tavrine::Tools::LevelGen
{

struct ThemeOptions
{
    std::filesystem::path score;
    // Relative, with no "..": where the clip lands under the content root, without its extension.
    std::string resource;
    std::filesystem::path contentRoot;
    std::filesystem::path cache; // the clip cache of this theme
    std::filesystem::path soundFont;
    std::string toolIdentity;
};

struct ThemeResult
{
    Score score;
    ClipRecipe clip;
    std::filesystem::path file;
    // Seconds from one pass's start to the next: the clip less the overlap.
    double passSeconds = 0;
    bool renderedNow = false; // rather than taken from the clip cache
    Loudness rendered;        // of the loop as rendered
    LoudnessGain::Turn turn;
};

class ThemeGenerator
{
public:
    static ThemeResult Generate(const ThemeOptions& options);
    // One line for the build log: tempo, the pass, instruments and whether it was rendered.
    static std::string Describe(const ThemeResult& result);
};

} // namespace Korvale::Tavrine::Tools::LevelGen
