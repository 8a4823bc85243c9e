/*
 * Tracks one press at a time, tints the target graphic to match and runs the click listeners. A
 * press goes from BeginPress through UpdatePress to EndPress or CancelPress, and a non-null
 * pressSystem means one is under way. Of these, only EndPress leads on to Click, and only when the
 * release is inside and the button is still interactable.
 */
#include "engine/ui/Button.h"

#include "engine/scene/SceneObject.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UiEventSystem.h"

#include <algorithm>

namespace Korvale::Engine
{

Button::~Button()
{
    if (pressSystem != nullptr)
    {
        pressSystem->Forget(*this);
    }
}

void Button::SetInteractable(bool value)
{
    if (value == interactable)
    {
        return;
    }
    interactable = value;
    if (!interactable && pressSystem != nullptr)
    {
        pressSystem->Forget(*this);
        // With pressSystem cleared, a later UpdatePress or EndPress for this press does nothing.
        pressSystem = nullptr;
    }
    SetState(interactable ? ButtonState::Normal : ButtonState::Disabled);
}

void Button::SetTargetGraphic(Graphic* graphic)
{
    targetGraphic = graphic;
    ApplyState(state);
}

void Button::SetColors(const ColorBlock& value)
{
    colors = value;
    ApplyState(state);
}

int Button::AddClickListener(std::function<void()> listener)
{
    // Tokens only grow, so listeners run in the order added and a removed token is not handed out
    // again.
    const int token = nextToken++;
    listeners.emplace_back(token, std::move(listener));
    return token;
}

void Button::RemoveClickListener(int token)
{
    std::erase_if(listeners, [token](const auto& entry) { return entry.first == token; });
}

void Button::Click()
{
    // By token, so that listeners added or removed during the click leave the walk intact.
    const int last = nextToken;
    for (int token = 0; token < last; ++token)
    {
        // With tokens 0 to 2, a listener 0 that removes 1 makes the walk skip it, and one added
        // meanwhile gets 3 and waits for the next click.
        const auto found = std::find_if(listeners.begin(), listeners.end(),
                                        [token](const auto& entry) { return entry.first == token; });
        if (found != listeners.end())
        {
            // A copy, so a listener that removes itself does not destroy the function being run.
            const std::function<void()> listener = found->second;
            listener();
        }
    }
}

const Widget* Button::HitArea() const
{
    return Owner().GetComponent<Widget>();
}

void Button::BeginPress(UiEventSystem& system)
{
    if (!interactable)
    {
        return;
    }
    pressSystem = &system;
    pressInside = true;
    SetState(ButtonState::Pressed);
}

void Button::UpdatePress(bool inside)
{
    if (pressSystem == nullptr || inside == pressInside)
    {
        return;
    }
    pressInside = inside;
    SetState(inside ? ButtonState::Pressed : ButtonState::Normal);
}

void Button::EndPress(bool inside)
{
    if (pressSystem == nullptr)
    {
        return;
    }
    // Cleared before the listeners run, so one that disables the button finds no press to forget.
    pressSystem = nullptr;
    SetState(interactable ? ButtonState::Normal : ButtonState::Disabled);
    if (inside && interactable)
    {
        Click();
    }
}

void Button::CancelPress()
{
    if (pressSystem == nullptr)
    {
        return;
    }
    pressSystem = nullptr;
    SetState(interactable ? ButtonState::Normal : ButtonState::Disabled);
}

void Button::SetState(ButtonState newState)
{
    if (newState != state)
    {
        state = newState;
        ApplyState(state);
    }
}

void Button::ApplyState(ButtonState newState)
{
    // The state is kept even without a graphic; SetTargetGraphic applies it later.
    if (targetGraphic == nullptr)
    {
        return;
    }
    switch (newState)
    {
    case ButtonState::Normal:
        targetGraphic->SetTint(colors.normal);
        break;
    case ButtonState::Pressed:
        targetGraphic->SetTint(colors.pressed);
        break;
    case ButtonState::Disabled:
        targetGraphic->SetTint(colors.disabled);
        break;
    }
}

} // namespace Korvale::Engine
