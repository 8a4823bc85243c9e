#include "game/general/GameCharacteristic.h"

#include "game/general/GameRuleSets.h"
#include "library/utils/ExceptionUtils.h"

#include <string>

namespace Korvale::Tavrine::Game::General
{
namespace
{

using Library::Utils::ExceptionUtils;
using Library::Utils::InvalidOperationException;

const char* NameOf(GameMode mode)
{
    switch (mode)
    {
    case GameMode::Sustained:
        return "Sustained";
    case GameMode::NotSustained:
        return "NotSustained";
    case GameMode::BlindNotSustained:
        return "BlindNotSustained";
    case GameMode::Perfect:
        return "Perfect";
    }
    return "?";
}

const char* NameOf(GameDifficulty difficulty)
{
    switch (difficulty)
    {
    case GameDifficulty::Easy:
        return "Easy";
    case GameDifficulty::Normal:
        return "Normal";
    case GameDifficulty::Hard:
        return "Hard";
    }
    return "?";
}

} // namespace

void GameCharacteristic::SetupGame(const Level::LevelInfo* chosenLevel, GameDifficulty chosenDifficulty,
                                   GameMode chosenMode)
{
    ExceptionUtils::AssertArgumentNotNull(chosenLevel, "levelInfo");
    // A game without a rule set would be loaded with nothing to set up its notes: refused here,
    // where the choice is made, rather than at the first use of the missing rules.
    const GameRuleSet* chosenRuleSet = GameRuleSets::GetRuleSet(chosenMode, chosenDifficulty);
    if (chosenRuleSet == nullptr)
    {
        throw InvalidOperationException(std::string("Unable to setup game - no rule set for mode ") +
                                        NameOf(chosenMode) + " and difficulty " + NameOf(chosenDifficulty) +
                                        ".");
    }
    levelInfo = *chosenLevel;
    difficulty = chosenDifficulty;
    mode = chosenMode;
    ruleSet = chosenRuleSet;
}

void GameCharacteristic::Clear()
{
    levelInfo.reset();
    ruleSet = nullptr;
}

} // namespace Korvale::Tavrine::Game::General
