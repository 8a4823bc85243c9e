/*
 * Builds a catalogue entry by first moving the strings into the members and then checking them, so
 * a bad value ends construction with an exception.
 */
#include "game/level/LevelInfo.h"

#include "library/utils/ExceptionUtils.h"

namespace Korvale::Tavrine::Game::Level
{

using Library::Utils::ArgumentOutOfRangeException;
using Library::Utils::ExceptionUtils;

LevelInfo::LevelInfo(int levelNumber, std::string levelId, std::string levelResourceName,
                     std::string levelPackName, LevelType levelType)
    : number(levelNumber)
    , id(std::move(levelId))
    , resourceName(std::move(levelResourceName))
    , type(levelType)
    , levelPack(std::move(levelPackName))
{
    // The checks read the members because the string parameters have been moved from by now. Zero
    // is an accepted number.
    if (number < 0)
    {
        throw ArgumentOutOfRangeException("number");
    }
    ExceptionUtils::AssertArgumentNotNullOrEmpty(id, "id");
    ExceptionUtils::AssertArgumentNotNullOrEmpty(resourceName, "resourceName");
    ExceptionUtils::AssertArgumentNotNullOrEmpty(levelPack, "levelPack");
}

} // namespace Korvale::Tavrine::Game::Level
