#pragma once

// Energy rules with a fixed cost per early touch and a fixed refill rate.

#include "game/general/IEnergyRulesResolver.h"

namespace Korvale::Tavrine::Game::General
{

class EnergyRulesResolver final : public IEnergyRulesResolver
{
public:
    EnergyRulesResolver(float energyDecrement, float energyRefillRate)
        : decrement(energyDecrement)
        , refillRate(energyRefillRate)
    {
    }

    float EnergyDecrement() const override { return decrement; }
    float EnergyRefillRate() const override { return refillRate; }

private:
    float decrement;
    float refillRate;
};

} // namespace Korvale::Tavrine::Game::General
