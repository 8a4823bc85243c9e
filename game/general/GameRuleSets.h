#pragma once

// The rule set of every game mode and difficulty, built once. Only the easy difficulty has rule
// sets; the other cells hold none.

#include "game/general/GameDifficulty.h"
#include "game/general/GameMode.h"

namespace Korvale::Tavrine::Game::General
{

class GameRuleSet;

class GameRuleSets
{
public:
    static constexpr int MODES_COUNT = 4;
    static constexpr int DIFFICULTIES_COUNT = 3;

    // None for a cell without a rule set; argument-out-of-range for a mode or difficulty that is
    // none of the named ones.
    static const GameRuleSet* GetRuleSet(GameMode mode, GameDifficulty difficulty);
};

} // namespace Korvale::Tavrine::Game::General
