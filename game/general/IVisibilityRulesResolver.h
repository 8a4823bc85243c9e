#pragma once

// How visible a note is on its way to the gizmo. relativeFrontPos is 0 where the note comes into
// view and 1 at the gizmo.

#include "engine/core/Vector.h"

namespace Korvale::Tavrine::Game::General
{

class IVisibilityRulesResolver
{
public:
    virtual ~IVisibilityRulesResolver() = default;

    virtual Engine::Color GetNoteColor(Engine::Color visibleColor, float relativeFrontPos) const = 0;
    virtual Engine::Color GetNoteGlowColor(Engine::Color visibleColor, float relativeFrontPos) const = 0;
    virtual Engine::Color GetNoteOutlineColor(Engine::Color visibleColor, float relativeFrontPos) const = 0;
};

} // namespace Korvale::Tavrine::Game::General
