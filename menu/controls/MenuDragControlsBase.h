#pragma once

// Turns one pointer (a finger or a held mouse button) into drag phases: a pointer that moves past
// the threshold from where it went down becomes a drag until it is lifted; a pointer that stays
// closer is left to the buttons as a tap. While a button holds the input focus nothing drags, so a
// press on a button never moves the carousel.

#include "engine/core/Vector.h"
#include "menu/controls/IMenuDragControls.h"

#include <functional>

namespace Korvale::Engine
{
class IInput;
}

namespace Korvale::Tavrine::Menu::Controls
{

class IMenuDragControlHandler;

class MenuDragControlsBase : public IMenuDragControls
{
public:
    enum class DragState
    {
        None = 0,
        Touching = 1,
        Dragging = 2,
    };

    using FocusQuery = std::function<bool()>;

    // `dragRelativeThreshold` in fractions of the screen's width and height; the pointer passes it
    // by moving at least that far along both axes (a zero leaves an axis out). A missing handler is an
    // argument-null failure naming `controlHander`; `input` must outlive the controls.
    MenuDragControlsBase(IMenuDragControlHandler* controlHander, Engine::Vector2 dragRelativeThreshold,
                         const Engine::IInput& input, FocusQuery uiHoldsFocus);

    void Update() override;
    DragState CurrentDragState() const { return dragState; }

protected:
    // The pointer's position this frame; false when there is none.
    virtual bool GetControlCoords(Engine::Vector2& coords) const = 0;
    const Engine::IInput& Input() const { return input; }

private:
    bool PassedThreshold(Engine::Vector2 point) const;

    IMenuDragControlHandler* controlHander;
    Engine::Vector2 dragRelativeThreshold;
    const Engine::IInput& input;
    FocusQuery uiHoldsFocus;
    DragState dragState = DragState::None;
    Engine::Vector2 touchStart;
};

} // namespace Korvale::Tavrine::Menu::Controls
