#include "game/general/GameCharacteristic.h"

#include "game/general/GameRuleSet.h"
#include "game/general/GameRuleSets.h"
#include "game/general/PlayerStats.h"
#include "game/level/LevelInfo.h"
#include "game/level/LevelProgressDescription.h"
#include "library/utils/ExceptionUtils.h"

#include <optional>
#include <string>

namespace Korvale::Tavrine::Game::General
{
namespace
{

using Library::Utils::ExceptionUtils;
using Library::Utils::InvalidOperationException;

struct State
{
    std::optional<Level::LevelInfo> levelInfo;
    GameDifficulty difficulty = GameDifficulty::Easy;
    GameMode mode = GameMode::Sustained;
    const GameRuleSet* ruleSet = nullptr;
    std::shared_ptr<const Level::LevelDefinition> levelDefinition;
    std::unique_ptr<Level::LevelProgressDescription> levelProgressDescription;
    General::PlayerStats playerStats;
};

State& TheState()
{
    static State state;
    return state;
}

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

bool GameCharacteristic::IsGameSet()
{
    return TheState().levelInfo.has_value();
}

void GameCharacteristic::SetupGame(const Level::LevelInfo* levelInfo, GameDifficulty difficulty,
                                   GameMode mode)
{
    ExceptionUtils::AssertArgumentNotNull(levelInfo, "levelInfo");
    // A game without a rule set would be loaded with nothing to set up its notes: refused here,
    // where the choice is made, rather than at the first use of the missing rules.
    const GameRuleSet* ruleSet = GameRuleSets::GetRuleSet(mode, difficulty);
    if (ruleSet == nullptr)
    {
        throw InvalidOperationException(std::string("Unable to setup game - no rule set for mode ") +
                                        NameOf(mode) + " and difficulty " + NameOf(difficulty) + ".");
    }
    State& state = TheState();
    state.levelInfo = *levelInfo;
    state.difficulty = difficulty;
    state.mode = mode;
    state.ruleSet = ruleSet;
    state.playerStats.SetEnergyRules(&ruleSet->EnergyRulesResolver());
}

void GameCharacteristic::SetupLoaded(std::shared_ptr<const Level::LevelDefinition> levelDefinition)
{
    ExceptionUtils::AssertArgumentNotNull(levelDefinition, "levelDefinition");
    State& state = TheState();
    if (!state.levelInfo)
    {
        throw InvalidOperationException("Unable to setup level definition - game not set.");
    }
    // Built before anything is stored, so a level the timeline refuses leaves no half-loaded game.
    auto timeline = std::make_unique<Level::LevelProgressDescription>(levelDefinition,
                                                                      state.ruleSet->PowerRulesResolver());
    state.levelDefinition = std::move(levelDefinition);
    state.levelProgressDescription = std::move(timeline);
    state.playerStats.Reset();
}

void GameCharacteristic::ClearLoaded()
{
    State& state = TheState();
    state.levelProgressDescription.reset();
    state.levelDefinition.reset();
}

void GameCharacteristic::Clear()
{
    ClearLoaded();
    State& state = TheState();
    state.levelInfo.reset();
    state.ruleSet = nullptr;
    state.playerStats.SetEnergyRules(nullptr);
}

const Level::LevelInfo* GameCharacteristic::LevelInfo()
{
    const auto& levelInfo = TheState().levelInfo;
    return levelInfo ? &*levelInfo : nullptr;
}

GameDifficulty GameCharacteristic::Difficulty()
{
    return TheState().difficulty;
}

GameMode GameCharacteristic::Mode()
{
    return TheState().mode;
}

const GameRuleSet* GameCharacteristic::RuleSet()
{
    return TheState().ruleSet;
}

const std::shared_ptr<const Level::LevelDefinition>& GameCharacteristic::LevelDefinition()
{
    return TheState().levelDefinition;
}

Level::LevelProgressDescription* GameCharacteristic::LevelProgressDescription()
{
    return TheState().levelProgressDescription.get();
}

General::PlayerStats& GameCharacteristic::PlayerStats()
{
    return TheState().playerStats;
}

} // namespace Korvale::Tavrine::Game::General
