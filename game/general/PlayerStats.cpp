/*
 * Moves the player's energy through one clamped update, taking the amounts from the current energy
 * rules.
 */
#include "game/general/PlayerStats.h"

#include "game/general/IEnergyRulesResolver.h"
#include "library/utils/Exceptions.h"

#include <algorithm>

namespace Korvale::Tavrine::Game::General
{

void PlayerStats::UpdateEnergy(float energyDelta)
{
    // With energy 0.1 an early touch of -0.3 gives -0.2, which is stored as 0; the missing 0.2 is
    // not carried over.
    energy = std::min(MAX_ENERGY, std::max(MIN_ENERGY, energy + energyDelta));
}

void PlayerStats::DecrementEnergy()
{
    UpdateEnergy(RequireRules().EnergyDecrement());
}

void PlayerStats::PerformTimedUpdate(float deltaTime)
{
    UpdateEnergy(deltaTime * RequireRules().EnergyRefillRate());
}

const IEnergyRulesResolver& PlayerStats::RequireRules() const
{
    if (energyRules == nullptr)
    {
        throw Library::Utils::InvalidOperationException("Unable to update energy - game not set.");
    }
    return *energyRules;
}

} // namespace Korvale::Tavrine::Game::General
