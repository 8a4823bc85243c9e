#pragma once

// The player's energy, spent on early touches and refilled over time; with too little energy no note
// can be matched until it has refilled.

namespace Korvale::Tavrine::Game::General
{

class IEnergyRulesResolver;

class PlayerStats
{
public:
    static constexpr float MIN_ENERGY = 0.0F;
    static constexpr float MAX_ENERGY = 1.0F;
    static constexpr float MATCH_ENERGY_THRESHOLD = 0.15F;

    float Energy() const { return energy; }
    bool HasMatchEnergy() const { return energy >= MATCH_ENERGY_THRESHOLD; }
    // The energy moves by the delta and stays within MIN_ENERGY..MAX_ENERGY.
    void UpdateEnergy(float energyDelta);
    // What an early touch costs under the current energy rules.
    void DecrementEnergy();
    void Reset() { energy = MAX_ENERGY; }
    // Refills the energy for a frame of deltaTime seconds under the current energy rules.
    void PerformTimedUpdate(float deltaTime);

    // The energy rules of the game being set up; none between games, when spending or refilling
    // energy is an invalid-operation failure.
    void SetEnergyRules(const IEnergyRulesResolver* energyRulesResolver)
    {
        energyRules = energyRulesResolver;
    }

private:
    const IEnergyRulesResolver& RequireRules() const;

    float energy = MAX_ENERGY;
    const IEnergyRulesResolver* energyRules = nullptr;
};

} // namespace Korvale::Tavrine::Game::General
