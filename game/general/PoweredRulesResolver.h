#pragma once

// Power rules under which a note matched by the player gains power, and a note with power is
// matched by its staff by itself, spending power.

#include "game/general/IPowerRulesResolver.h"

namespace Korvale::Tavrine::Game::General
{

class PoweredRulesResolver final : public IPowerRulesResolver
{
public:
    PoweredRulesResolver(int maxPower, int powerDecrement, int powerIncrement, int defaultPower);

    bool PowerBased() const override { return true; }
    void InitializeNodeDynamicData(Level::NoteDynamicData* noteDynamicData) const override;
    void ResolvePower(bool isPowerMatch, Level::NoteDynamicData* noteDynamicData) const override;
    bool IsNoteSuitableForPowerAction(const Level::NoteDynamicData* noteDynamicData) const override;
    bool HasPower(const Level::NoteDynamicData* noteDynamicData) const override;

private:
    int maxPower;
    int powerDecrement;
    int powerIncrement;
    int defaultPower;
};

} // namespace Korvale::Tavrine::Game::General
