/*
 * Takes ownership of the four strategies and refuses to exist without any of them, which lets the
 * accessors dereference their pointers unchecked.
 */
#include "game/general/GameRuleSet.h"

#include "library/utils/ExceptionUtils.h"

namespace Korvale::Tavrine::Game::General
{

using Library::Utils::ExceptionUtils;

GameRuleSet::GameRuleSet(std::unique_ptr<const IPowerRulesResolver> power,
                         std::unique_ptr<const IEnergyRulesResolver> energy,
                         std::unique_ptr<const IGameOverRulesResolver> gameOver,
                         std::unique_ptr<const IVisibilityRulesResolver> visibility)
    : powerRulesResolver(std::move(power))
    , energyRulesResolver(std::move(energy))
    , gameOverRulesResolver(std::move(gameOver))
    , visibilityRulesResolver(std::move(visibility))
{
    // The members are tested because the parameters are null once moved from. If a check throws,
    // the members already built are destroyed and free their strategies.
    ExceptionUtils::AssertArgumentNotNull(powerRulesResolver.get(), "powerRulesResolver");
    ExceptionUtils::AssertArgumentNotNull(energyRulesResolver.get(), "energyRulesResolver");
    ExceptionUtils::AssertArgumentNotNull(gameOverRulesResolver.get(), "gameOverRulesResolver");
    ExceptionUtils::AssertArgumentNotNull(visibilityRulesResolver.get(), "visibilityRulesResolver");
}

} // namespace Korvale::Tavrine::Game::General
