#pragma once

// How many notes a level asks for per second of its verses' music, over one pass of each section:
// the measure by which the benchmarks choose the densest level of the catalogue, and its densest
// section.

#include "game/level/LevelInfo.h"

namespace Korvale::Tavrine::Game::Level
{
struct LevelDefinition;
struct LevelSection;
} // namespace Korvale::Tavrine::Game::Level

namespace Korvale::Bench
{

class LevelDensity
{
public:
    struct Densest
    {
        Tavrine::Game::Level::LevelInfo level;
        double notesPerSecond = 0.0;
        int sectionIndex = 0;
        double sectionNotesPerSecond = 0.0;
    };

    static double NotesPerSecond(const Tavrine::Game::Level::LevelSection& section);
    static double NotesPerSecond(const Tavrine::Game::Level::LevelDefinition& level);
    // The catalogue's densest level at the easy difficulty, read once from the build's content.
    static const Densest& DensestShippedLevel();
};

} // namespace Korvale::Bench
