#pragma once

// The levels the game ships, in play order. The table is generated at build time from
// content/levels-src/catalogue.txt, the one the content pipeline builds the levels from, so a level's
// id (the key of the player's stored progress) and its resource name are written down in one place.

#include "game/level/LevelInfo.h"

#include <string_view>
#include <vector>

namespace Korvale::Tavrine::Game::Level
{

class LevelCatalogue
{
public:
    LevelCatalogue() = delete;

    static std::vector<LevelInfo> CreateLevels();
    // The level named "pack/resource", or by its resource name alone; none when no level has it.
    static const LevelInfo* Find(const std::vector<LevelInfo>& levels, std::string_view name);
};

} // namespace Korvale::Tavrine::Game::Level
