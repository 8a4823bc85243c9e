/*
 * Runs a small state machine, stepped by Update, that tells a drag from a tap. A derived class
 * supplies the pointer through GetControlCoords, while the state and the touch-down point carry
 * over from frame to frame. Every path on which Update returns has made one handler call first.
 */
#include "menu/controls/MenuDragControlsBase.h"

#include "engine/input/Input.h"
#include "library/utils/ExceptionUtils.h"
#include "menu/controls/IMenuDragControlHandler.h"

#include <cmath>

namespace Korvale::Tavrine::Menu::Controls
{

MenuDragControlsBase::MenuDragControlsBase(IMenuDragControlHandler* handler, Engine::Vector2 threshold,
                                           const Engine::IInput& engineInput, FocusQuery focusQuery)
    : controlHander(handler)
    , dragRelativeThreshold(threshold)
    , input(engineInput)
    , uiHoldsFocus(std::move(focusQuery))
{
    Library::Utils::ExceptionUtils::AssertArgumentNotNull(controlHander, "controlHander");
}

void MenuDragControlsBase::Update()
{
    // An empty query counts as no focus. Dropping to None here means that a pointer still held
    // when the focus goes away is taken as a new touch, measured from where it is then.
    if (uiHoldsFocus && uiHoldsFocus())
    {
        dragState = DragState::None;
        controlHander->HandleDragStart(DragPhase::None, {});
        return;
    }
    Engine::Vector2 point;
    const bool found = GetControlCoords(point);
    switch (dragState)
    {
    case DragState::None:
        if (found)
        {
            touchStart = point;
            dragState = DragState::Touching;
        }
        controlHander->HandleDragStart(DragPhase::None, {});
        return;
    case DragState::Touching:
        if (found && PassedThreshold(point))
        {
            dragState = DragState::Dragging;
            controlHander->HandleDragStart(DragPhase::Start, point);
            return;
        }
        if (!found)
        {
            dragState = DragState::None;
        }
        controlHander->HandleDragStart(DragPhase::None, {});
        return;
    case DragState::Dragging:
        if (found)
        {
            controlHander->HandleDragStart(DragPhase::Progress, point);
            return;
        }
        // There is no end phase: the handler learns that a drag is over from the first None after
        // Start or Progress.
        dragState = DragState::None;
        controlHander->HandleDragStart(DragPhase::None, {});
        return;
    }
    throw Library::Utils::InvalidOperationException("Unexpected drag state.");
}

bool MenuDragControlsBase::PassedThreshold(Engine::Vector2 point) const
{
    // Both axes must pass: a threshold of zero along one of them leaves that axis out, so the level
    // carousel drags on sideways movement alone.
    const Engine::Vector2 screen = input.ScreenSize();
    // With a threshold of (0.25, 0) on a screen 1000 wide, going from x 300 to 550 passes, as 250
    // >= 250 and y always meets zero.
    return std::abs(point.x - touchStart.x) >= dragRelativeThreshold.x * screen.x &&
           std::abs(point.y - touchStart.y) >= dragRelativeThreshold.y * screen.y;
}

} // namespace Korvale::Tavrine::Menu::Controls
