#pragma once

// Receives the menu's drag phases, exactly once per frame: None with (0, 0) while nothing drags.

#include "engine/core/Vector.h"
#include "menu/controls/DragPhase.h"

namespace Korvale::Tavrine::Menu::Controls
{

class IMenuDragControlHandler
{
public:
    virtual ~IMenuDragControlHandler() = default;

    // `screenCoords` in pixels, origin at the bottom left.
    virtual void HandleDragStart(DragPhase dragPhase, Engine::Vector2 screenCoords) = 0;
};

} // namespace Korvale::Tavrine::Menu::Controls
