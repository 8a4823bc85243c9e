#pragma once

// The game the player chose: level, difficulty, mode and the rule set that follows from them. The
// application's services hold one for the whole run; the menu sets it, the scenes it leads to read it.

#include "game/general/GameDifficulty.h"
#include "game/general/GameMode.h"
#include "game/level/LevelInfo.h"

#include <optional>

namespace Korvale::Tavrine::Game::General
{

class GameRuleSet;

class GameCharacteristic
{
public:
    bool IsGameSet() const { return levelInfo.has_value(); }
    // Chooses the game; a mode and difficulty without a rule set are refused with an
    // invalid-operation failure, and the game chosen before stays as it was.
    void SetupGame(const Level::LevelInfo* levelInfo, GameDifficulty difficulty, GameMode mode);
    // Forgets the game; the difficulty and the mode keep their values.
    void Clear();

    // None while no game is set.
    const Level::LevelInfo* LevelInfo() const { return levelInfo ? &*levelInfo : nullptr; }
    GameDifficulty Difficulty() const { return difficulty; }
    GameMode Mode() const { return mode; }
    const GameRuleSet* RuleSet() const { return ruleSet; }

private:
    std::optional<Level::LevelInfo> levelInfo;
    GameDifficulty difficulty = GameDifficulty::Easy;
    GameMode mode = GameMode::Sustained;
    const GameRuleSet* ruleSet = nullptr;
};

} // namespace Korvale::Tavrine::Game::General
