#pragma once

// Visibility rules under which notes are seen in full up to a point of their way and then fade
// quadratically to a given alpha at the gizmo.

#include "game/general/IVisibilityRulesResolver.h"

namespace Korvale::Tavrine::Game::General
{

class BlindVisibilityRulesResolver final : public IVisibilityRulesResolver
{
public:
    // relativeFrontPosFadeStart must be in 0..0.999 (exclusive); argument-out-of-range otherwise.
    BlindVisibilityRulesResolver(float invisibleAlpha, float relativeFrontPosFadeStart);

    // 1 before the fade starts, falling to 0 at the gizmo.
    float GetRelativeVisibility(float relativeFrontPos) const;
    Engine::Color GetNoteColor(Engine::Color visibleColor, float relativeFrontPos) const override;
    Engine::Color GetNoteGlowColor(Engine::Color visibleColor, float relativeFrontPos) const override;
    Engine::Color GetNoteOutlineColor(Engine::Color visibleColor, float relativeFrontPos) const override;

private:
    Engine::Color Fade(Engine::Color visibleColor, float relativeFrontPos) const;

    float invisibleAlpha;
    float relativeFrontPosFadeStart;
    float fadeIntervalRelativeLength;
};

} // namespace Korvale::Tavrine::Game::General
