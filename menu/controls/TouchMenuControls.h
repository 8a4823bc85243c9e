#pragma once

// The menu's drag controls on the engine's touches; the mouse arrives as one of them.

#include "menu/controls/MenuDragControlsBase.h"

namespace Korvale::Tavrine::Menu::Controls
{

class TouchMenuControls final : public MenuDragControlsBase
{
public:
    using MenuDragControlsBase::MenuDragControlsBase;

protected:
    // The first touch, in the order touches began, that is down (began, moved or stationary).
    bool GetControlCoords(Engine::Vector2& coords) const override;
};

} // namespace Korvale::Tavrine::Menu::Controls
