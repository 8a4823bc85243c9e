#pragma once

// One level listed in the menu's level selection: the catalogue's entry, its specification and the
// player's live record of it, with its place in the carousel.

namespace Korvale::Tavrine::Game::Level
{
class LevelInfo;
class LevelSpecification;
} // namespace Korvale::Tavrine::Game::Level

namespace Korvale::Tavrine::Common::Persistency::Model
{
class LevelPersistentInfo;
}

namespace Korvale::Tavrine::Menu::LevelSelection::Model
{

class LevelSelectionItem
{
public:
    // Each missing argument is an argument-null failure naming it; all must outlive the item.
    LevelSelectionItem(const Game::Level::LevelInfo* levelInfo,
                       const Game::Level::LevelSpecification* levelSpecification,
                       Common::Persistency::Model::LevelPersistentInfo* levelPersistentInfo);

    const Game::Level::LevelInfo& LevelInfo() const { return *levelInfo; }
    const Game::Level::LevelSpecification& LevelSpecification() const { return *levelSpecification; }
    // The persistency manager's own record: what the game stores shows here at once.
    Common::Persistency::Model::LevelPersistentInfo& LevelPersistentInfo() const { return *levelPersistentInfo; }

    int LevelIndex() const { return levelIndex; }
    void SetLevelIndex(int index) { levelIndex = index; }

private:
    const Game::Level::LevelInfo* levelInfo;
    const Game::Level::LevelSpecification* levelSpecification;
    Common::Persistency::Model::LevelPersistentInfo* levelPersistentInfo;
    int levelIndex = -1;
};

} // namespace Korvale::Tavrine::Menu::LevelSelection::Model
