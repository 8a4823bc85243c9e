#pragma once

// Visibility rules under which notes are seen in full all the way to their gizmo.

#include "game/general/IVisibilityRulesResolver.h"

namespace Korvale::Tavrine::Game::General
{

class AllVisibleRulesResolver final : public IVisibilityRulesResolver
{
public:
    Engine::Color GetNoteColor(Engine::Color visibleColor, float) const override { return visibleColor; }
    Engine::Color GetNoteGlowColor(Engine::Color visibleColor, float) const override { return visibleColor; }
    Engine::Color GetNoteOutlineColor(Engine::Color visibleColor, float) const override
    {
        return visibleColor;
    }
};

} // namespace Korvale::Tavrine::Game::General
