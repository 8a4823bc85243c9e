#pragma once

// One entry of the level catalogue: the level's stable id (the key of the player's stored progress),
// its display number, its content folder, its kind and its pack.

#include <string>

namespace Korvale::Tavrine::Game::Level
{

class LevelInfo
{
public:
    enum class LevelType
    {
        Normal = 0,
        Tutorial = 1,
        Legacy = 2,
    };

    // A negative number is an argument-out-of-range failure; an empty id, resource name or pack an
    // argument failure naming it.
    LevelInfo(int number, std::string id, std::string resourceName, std::string levelPack,
              LevelType type = LevelType::Normal);

    int Number() const { return number; }
    const std::string& Id() const { return id; }
    const std::string& ResourceName() const { return resourceName; }
    LevelType Type() const { return type; }
    const std::string& LevelPack() const { return levelPack; }

private:
    int number;
    std::string id;
    std::string resourceName;
    LevelType type;
    std::string levelPack;
};

} // namespace Korvale::Tavrine::Game::Level
