#pragma once

// The game being played, for as long as the game scene lives: the game the player chose, the level
// loaded for it with its running timeline, and the player's energy. The scene's builder creates it
// and hands it to the parts that play the level.

#include "engine/scene/Component.h"
#include "game/general/GameCharacteristic.h"
#include "game/general/PlayerStats.h"

#include <memory>

namespace Korvale::Tavrine::Game::Level
{
struct LevelDefinition;
class LevelProgressDescription;
} // namespace Korvale::Tavrine::Game::Level

namespace Korvale::Tavrine::Game::General
{

class LoadedGame final : public Engine::Component
{
public:
    // `chosen` outlives the scene.
    explicit LoadedGame(const GameCharacteristic& chosen);
    ~LoadedGame() override;
    LoadedGame(const LoadedGame&) = delete;
    LoadedGame& operator=(const LoadedGame&) = delete;

    const GameCharacteristic& Chosen() const { return chosen; }
    bool IsGameSet() const { return chosen.IsGameSet(); }
    const Level::LevelInfo* LevelInfo() const { return chosen.LevelInfo(); }
    GameDifficulty Difficulty() const { return chosen.Difficulty(); }
    GameMode Mode() const { return chosen.Mode(); }
    const GameRuleSet* RuleSet() const { return chosen.RuleSet(); }

    // Takes the loaded level of the game chosen, creates its timeline and fills the energy under the
    // game's energy rules; without a chosen game an invalid-operation failure.
    void SetupLoaded(std::shared_ptr<const Level::LevelDefinition> levelDefinition);
    // Forgets the loaded level and its timeline.
    void ClearLoaded();

    // None until the game's level is loaded.
    const std::shared_ptr<const Level::LevelDefinition>& LevelDefinition() const { return levelDefinition; }
    Level::LevelProgressDescription* LevelProgressDescription() const
    {
        return levelProgressDescription.get();
    }
    General::PlayerStats& PlayerStats() { return playerStats; }
    const General::PlayerStats& PlayerStats() const { return playerStats; }

private:
    const GameCharacteristic& chosen;
    std::shared_ptr<const Level::LevelDefinition> levelDefinition;
    std::unique_ptr<Level::LevelProgressDescription> levelProgressDescription;
    General::PlayerStats playerStats;
};

} // namespace Korvale::Tavrine::Game::General
