/*
 * Fades a note by changing only its alpha. The three colour queries share Fade, which blends
 * between the given alpha and invisibleAlpha by the weight from GetRelativeVisibility, so note,
 * glow and outline fade in step.
 */
#include "game/general/BlindVisibilityRulesResolver.h"

#include "library/utils/Exceptions.h"

#include <algorithm>

namespace Korvale::Tavrine::Game::General
{

BlindVisibilityRulesResolver::BlindVisibilityRulesResolver(float alpha, float fadeStart)
    : invisibleAlpha(alpha)
    , relativeFrontPosFadeStart(fadeStart)
    , fadeIntervalRelativeLength(std::clamp(1.0F - fadeStart, 0.0F, 1.0F))
{
    // The upper limit keeps the fade interval, which is a divisor later, clear of zero.
    if (fadeStart < 0.0F || fadeStart >= 0.999F)
    {
        throw Library::Utils::ArgumentOutOfRangeException("relativeFrontPosFadeStart");
    }
}

float BlindVisibilityRulesResolver::GetRelativeVisibility(float relativeFrontPos) const
{
    if (relativeFrontPos < relativeFrontPosFadeStart)
    {
        return 1.0F;
    }
    // With a fade start of 0.5, a position of 0.75 leaves 0.5 of the interval, and squaring gives
    // a visibility of 0.25.
    const float remaining =
        1.0F - (relativeFrontPos - relativeFrontPosFadeStart) / fadeIntervalRelativeLength;
    return remaining * remaining;
}

Engine::Color BlindVisibilityRulesResolver::Fade(Engine::Color visibleColor, float relativeFrontPos) const
{
    const float visibility = GetRelativeVisibility(relativeFrontPos);
    // For an invisibleAlpha of 0.2, a visible alpha of 1 and a visibility of 0.25 the result is
    // 0.4.
    visibleColor.a = invisibleAlpha + (visibleColor.a - invisibleAlpha) * visibility;
    return visibleColor;
}

Engine::Color BlindVisibilityRulesResolver::GetNoteColor(Engine::Color visibleColor,
                                                         float relativeFrontPos) const
{
    return Fade(visibleColor, relativeFrontPos);
}

Engine::Color BlindVisibilityRulesResolver::GetNoteGlowColor(Engine::Color visibleColor,
                                                             float relativeFrontPos) const
{
    return Fade(visibleColor, relativeFrontPos);
}

Engine::Color BlindVisibilityRulesResolver::GetNoteOutlineColor(Engine::Color visibleColor,
                                                                float relativeFrontPos) const
{
    return Fade(visibleColor, relativeFrontPos);
}

} // namespace Korvale::Tavrine::Game::General
