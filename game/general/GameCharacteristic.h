#pragma once

// The game the player chose, for the whole application: level, difficulty, mode and the rule set
// that follows from them; once the game scene has loaded the level, its definition and running
// timeline; and the player's energy.

#include "game/general/GameDifficulty.h"
#include "game/general/GameMode.h"

#include <memory>

namespace Korvale::Tavrine::Game::Level
{
class LevelInfo;
struct LevelDefinition;
class LevelProgressDescription;
} // namespace Korvale::Tavrine::Game::Level

namespace Korvale::Tavrine::Game::General
{

class GameRuleSet;
class PlayerStats;

class GameCharacteristic
{
public:
    static bool IsGameSet();
    // Chooses the game; a mode and difficulty without a rule set are refused with an
    // invalid-operation failure, and the game chosen before stays as it was.
    static void SetupGame(const Level::LevelInfo* levelInfo, GameDifficulty difficulty, GameMode mode);
    // Takes the loaded level of the game set up, creates its timeline and fills the energy.
    static void SetupLoaded(std::shared_ptr<const Level::LevelDefinition> levelDefinition);
    // Forgets the loaded level and its timeline.
    static void ClearLoaded();
    // Forgets the game; the difficulty, the mode and the energy keep their values.
    static void Clear();

    // None while no game is set.
    static const Level::LevelInfo* LevelInfo();
    static GameDifficulty Difficulty();
    static GameMode Mode();
    static const General::GameRuleSet* RuleSet();
    // None until the game's level is loaded.
    static const std::shared_ptr<const Level::LevelDefinition>& LevelDefinition();
    static Level::LevelProgressDescription* LevelProgressDescription();
    static General::PlayerStats& PlayerStats();
};

} // namespace Korvale::Tavrine::Game::General
