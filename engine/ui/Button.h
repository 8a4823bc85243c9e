#pragma once

// A button: pressed while a touch that began on it stays on it, clicked when that touch is lifted
// on it, and disabled when it is not interactable. Its touch area is the widget on its object. By
// default a state shows as a tint of its target graphic; buttons that look otherwise override
// ApplyState. The event system drives it.

#include "engine/core/Vector.h"
#include "engine/scene/Component.h"

#include <functional>
#include <utility>
#include <vector>

namespace Korvale::Engine
{

class Graphic;
class UiEventSystem;
class Widget;

enum class ButtonState
{
    Normal,
    Pressed,
    Disabled,
};

class Button : public Component
{
public:
    struct ColorBlock
    {
        Color normal{1, 1, 1, 1};
        Color pressed{0.78F, 0.78F, 0.78F, 1};
        Color disabled{0.78F, 0.78F, 0.78F, 0.5F};
    };

    ~Button() override;

    bool IsInteractable() const { return interactable; }
    // A button made not interactable while pressed lets the touch go without a click.
    void SetInteractable(bool value);
    ButtonState State() const { return state; }

    // The graphic tinted by the states; none tints nothing.
    void SetTargetGraphic(Graphic* graphic);
    Graphic* TargetGraphic() const { return targetGraphic; }
    void SetColors(const ColorBlock& value);
    const ColorBlock& Colors() const { return colors; }

    // Returns a token for RemoveClickListener. Listeners may add or remove listeners while called.
    int AddClickListener(std::function<void()> listener);
    void RemoveClickListener(int token);
    // Runs the listeners as a click does.
    void Click();

    // The area that takes touches: the widget on the button's object.
    const Widget* HitArea() const;

    // The event system's side.
    void BeginPress(UiEventSystem& system);
    void UpdatePress(bool inside);
    void EndPress(bool inside);
    void CancelPress();
    bool IsHeld() const { return pressSystem != nullptr; }

protected:
    // Shows a state; the default tints the target graphic.
    virtual void ApplyState(ButtonState newState);

private:
    void SetState(ButtonState newState);

    bool interactable = true;
    ButtonState state = ButtonState::Normal;
    Graphic* targetGraphic = nullptr;
    ColorBlock colors;
    std::vector<std::pair<int, std::function<void()>>> listeners;
    int nextToken = 1;
    UiEventSystem* pressSystem = nullptr;
    bool pressInside = false;
};

} // namespace Korvale::Engine
