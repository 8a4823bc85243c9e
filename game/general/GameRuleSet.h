#pragma once

// The four strategies that make a game mode: power, energy, game over and note visibility.

#include "game/general/IEnergyRulesResolver.h"
#include "game/general/IGameOverRulesResolver.h"
#include "game/general/IPowerRulesResolver.h"
#include "game/general/IVisibilityRulesResolver.h"

#include <memory>

namespace Korvale::Tavrine::Game::General
{

class GameRuleSet
{
public:
    // Each strategy is required: an argument-null failure names the missing one.
    GameRuleSet(std::unique_ptr<const IPowerRulesResolver> powerRulesResolver,
                std::unique_ptr<const IEnergyRulesResolver> energyRulesResolver,
                std::unique_ptr<const IGameOverRulesResolver> gameOverRulesResolver,
                std::unique_ptr<const IVisibilityRulesResolver> visibilityRulesResolver);

    const IPowerRulesResolver& PowerRulesResolver() const { return *powerRulesResolver; }
    const IEnergyRulesResolver& EnergyRulesResolver() const { return *energyRulesResolver; }
    const IGameOverRulesResolver& GameOverRulesResolver() const { return *gameOverRulesResolver; }
    const IVisibilityRulesResolver& VisibilityRulesResolver() const { return *visibilityRulesResolver; }

private:
    std::unique_ptr<const IPowerRulesResolver> powerRulesResolver;
    std::unique_ptr<const IEnergyRulesResolver> energyRulesResolver;
    std::unique_ptr<const IGameOverRulesResolver> gameOverRulesResolver;
    std::unique_ptr<const IVisibilityRulesResolver> visibilityRulesResolver;
};

} // namespace Korvale::Tavrine::Game::General
