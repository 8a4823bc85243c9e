#pragma once

// The game's own localized texts on top of the string table: the names of levels.

#include <string>

namespace Korvale::Tavrine::Game::Level
{
class LevelInfo;
}

namespace Korvale::Tavrine::Common::Localization
{

class ITavrineLocalizationManager
{
public:
    virtual ~ITavrineLocalizationManager() = default;

    // The full name of a level ("Level 7"); a missing level is an argument-null failure naming
    // `levelInfo`.
    virtual std::string GetLevelName(const Game::Level::LevelInfo* levelInfo) const = 0;
    // The short name of a level ("7"); the same check.
    virtual std::string GetLevelShortName(const Game::Level::LevelInfo* levelInfo) const = 0;
};

} // namespace Korvale::Tavrine::Common::Localization
