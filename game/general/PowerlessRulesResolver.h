#pragma once

// Power rules without power: every note must be matched by the player in every cycle.

#include "game/general/IPowerRulesResolver.h"

namespace Korvale::Tavrine::Game::General
{

class PowerlessRulesResolver final : public IPowerRulesResolver
{
public:
    bool PowerBased() const override { return false; }
    void InitializeNodeDynamicData(Level::NoteDynamicData* noteDynamicData) const override;
    void ResolvePower(bool, Level::NoteDynamicData*) const override {}
    bool IsNoteSuitableForPowerAction(const Level::NoteDynamicData*) const override { return false; }
    bool HasPower(const Level::NoteDynamicData*) const override { return false; }
};

} // namespace Korvale::Tavrine::Game::General
