#pragma once

// Reads a level source, or a theme's, into a Score and checks it as far as the text alone allows:
// every name used is defined, every bar holds its beats, held notes are long enough and end before the
// next note. A fault is a ScoreError naming the file and line.

#include "tools/levelgen/Score.h"

#include <string>

namespace Korvale::Tavrine::Tools::LevelGen
{

class ScoreParser
{
public:
    static Score Parse(const std::string& text, const std::string& fileName);
    static Score ParseFile(const std::string& path);
    // A theme has the level's instruments, grooves, patterns and blocks of 'music', whose every line
    // sounds, and names the one it loops with 'theme'; it has no verses, sections or palettes.
    static Score ParseTheme(const std::string& text, const std::string& fileName);
    static Score ParseThemeFile(const std::string& path);
};

} // namespace Korvale::Tavrine::Tools::LevelGen
