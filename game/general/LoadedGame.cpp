/*
 * Binds a loaded level to the chosen game: the level's timeline runs under the game's power rules
 * and the player's energy under its energy rules, and loading again replaces both level and
 * timeline.
 */
#include "game/general/LoadedGame.h"

#include "game/general/GameRuleSet.h"
#include "game/level/LevelDefinition.h"
#include "game/level/LevelProgressDescription.h"
#include "library/utils/ExceptionUtils.h"

namespace Korvale::Tavrine::Game::General
{

using Library::Utils::ExceptionUtils;
using Library::Utils::InvalidOperationException;

LoadedGame::LoadedGame(const GameCharacteristic& chosenGame)
    : chosen(chosenGame)
{
}

// Defined here because the unique pointer can delete the timeline only where its class is
// complete.
LoadedGame::~LoadedGame() = default;

void LoadedGame::SetupLoaded(std::shared_ptr<const Level::LevelDefinition> level)
{
    ExceptionUtils::AssertArgumentNotNull(level, "levelDefinition");
    // The chosen game's rule set is dereferenced below, so this check must come first.
    if (!chosen.IsGameSet())
    {
        throw InvalidOperationException("Unable to setup level definition - game not set.");
    }
    // Built before anything is stored, so a level the timeline refuses leaves no half-loaded game.
    auto timeline =
        std::make_unique<Level::LevelProgressDescription>(level, chosen.RuleSet()->PowerRulesResolver());
    levelDefinition = std::move(level);
    levelProgressDescription = std::move(timeline);
    playerStats.SetEnergyRules(&chosen.RuleSet()->EnergyRulesResolver());
    playerStats.Reset();
}

void LoadedGame::ClearLoaded()
{
    levelProgressDescription.reset();
    levelDefinition.reset();
}

} // namespace Korvale::Tavrine::Game::General
