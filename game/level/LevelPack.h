#pragma once

// The packs the catalogue's levels belong to; a pack is also the first folder of a level's content.

namespace Korvale::Tavrine::Game::Level
{

struct LevelPack
{
    static constexpr const char* BASIC = "basic";
};

} // namespace Korvale::Tavrine::Game::Level
