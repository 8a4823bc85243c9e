#pragma once

// How the player's energy is spent on early touches and refilled over time.

namespace Korvale::Tavrine::Game::General
{

class IEnergyRulesResolver
{
public:
    virtual ~IEnergyRulesResolver() = default;

    // Added to the energy each time a note hops on an early touch; negative.
    virtual float EnergyDecrement() const = 0;
    // Energy regained per second.
    virtual float EnergyRefillRate() const = 0;
};

} // namespace Korvale::Tavrine::Game::General
