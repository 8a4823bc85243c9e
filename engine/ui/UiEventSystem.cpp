/*
 * Turns the scene's touches into presses and drags, keeping one capture for each touch that a
 * button or slider holds. PerformUpdate looks each touch up among the captures: a new one goes
 * through TakeTouch, which raycasts and walks up to a widget, and a captured one moves its widget
 * or lets it go. Captures fill the first captureCount slots in no fixed order, because Release
 * closes a gap with the last one. They hold raw pointers, so a widget must be forgotten before it
 * dies.
 */
#include "engine/ui/UiEventSystem.h"

#include "engine/input/Input.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Slider.h"

#include <algorithm>

namespace Korvale::Engine
{

UiEventSystem::UiEventSystem()
{
    canvases.reserve(16);
}

UiEventSystem::~UiEventSystem()
{
    // Widgets still held get their cancel call, so none stays pressed with no system left to
    // release it. Cancel removes one capture each time, which ends the loop.
    while (captureCount > 0)
    {
        Cancel(captureCount - 1);
    }
}

// The walk stops at the first canvas on a branch, so a canvas nested in another is not listed by
// itself. An inactive or destroyed object hides its whole subtree.
void UiEventSystem::FindCanvases(SceneObject& object)
{
    if (!object.IsActiveSelf() || object.IsDestroyed())
    {
        return;
    }
    if (auto* canvas = object.GetComponent<Canvas>())
    {
        canvases.push_back(canvas);
        return;
    }
    for (std::size_t i = 0; i < object.ChildCount(); ++i)
    {
        FindCanvases(object.Child(i));
    }
}

Graphic* UiEventSystem::Raycast(Vector2 screen)
{
    canvases.clear();
    const Scene& scene = Owner().OwningScene();
    for (std::size_t i = 0; i < scene.RootCount(); ++i)
    {
        FindCanvases(scene.Root(i));
    }
    // Over-the-screen canvases lie above those a camera draws; among each, higher orders on top,
    // and of equal orders the later one. An insertion sort keeps that without allocating.
    const auto above = [](const Canvas* a, const Canvas* b)
    {
        const bool aOver = a->RenderCamera() == nullptr;
        const bool bOver = b->RenderCamera() == nullptr;
        if (aOver != bOver)
        {
            return aOver;
        }
        return a->GroupSortingOrder() > b->GroupSortingOrder();
    };
    // Reversing first puts the later canvas ahead, and the strict comparison never swaps equals,
    // so ties keep that order. Over-the-screen canvases A, B and C with orders 0, 5 and 0 become
    // C, B, A and then B, C, A.
    std::reverse(canvases.begin(), canvases.end());
    for (std::size_t i = 1; i < canvases.size(); ++i)
    {
        for (std::size_t j = i; j > 0 && above(canvases[j], canvases[j - 1]); --j)
        {
            std::swap(canvases[j], canvases[j - 1]);
        }
    }
    for (const Canvas* canvas : canvases)
    {
        if (Graphic* hit = canvas->Raycast(screen))
        {
            return hit;
        }
    }
    return nullptr;
}

void UiEventSystem::Release(std::size_t index)
{
    captures[index] = captures[captureCount - 1];
    --captureCount;
}

// Drops the capture without calling the button back, unlike Cancel. The index stays put after a
// release, since the last capture has just moved into that slot and still needs checking.
void UiEventSystem::Forget(const Button& button)
{
    for (std::size_t i = 0; i < captureCount;)
    {
        if (captures[i].button == &button)
        {
            Release(i);
        }
        else
        {
            ++i;
        }
    }
}

void UiEventSystem::Forget(const Slider& slider)
{
    for (std::size_t i = 0; i < captureCount;)
    {
        if (captures[i].slider == &slider)
        {
            Release(i);
        }
        else
        {
            ++i;
        }
    }
}

void UiEventSystem::TakeTouch(int touchId, Vector2 position)
{
    Graphic* hit = Raycast(position);
    if (hit == nullptr || captureCount == captures.size())
    {
        return;
    }
    // The nearest button or slider up from the graphic, within its canvas.
    for (SceneObject* object = &hit->Owner(); object != nullptr; object = object->Parent())
    {
        // The nearest widget ends the search even when it cannot take the touch, so a disabled
        // button, or one held by another finger, does not pass it on to a slider around it.
        if (auto* button = object->GetComponent<Button>())
        {
            if (button->IsInteractable() && !button->IsHeld())
            {
                // The capture is stored before the widget hears of the press, so a Forget made
                // during that call finds it.
                captures[captureCount++] = {touchId, button, nullptr};
                button->BeginPress(*this);
            }
            return;
        }
        if (auto* slider = object->GetComponent<Slider>())
        {
            if (slider->IsInteractable() && !slider->IsHeld())
            {
                captures[captureCount++] = {touchId, nullptr, slider};
                slider->BeginDrag(*this, position);
            }
            return;
        }
        if (object->GetComponent<Canvas>() != nullptr)
        {
            return;
        }
    }
}

void UiEventSystem::LetGo(std::size_t index, bool ended, Vector2 position)
{
    Button* button = captures[index].button;
    Slider* slider = captures[index].slider;
    // The pointers are read first because Release overwrites the slot. The capture is gone before
    // the widget is called, so a Forget made during that call finds nothing and the widget is not
    // let go twice.
    Release(index);
    if (button != nullptr)
    {
        if (ended)
        {
            const Widget* area = button->HitArea();
            button->EndPress(area != nullptr && area->ContainsScreenPoint(position));
        }
        else
        {
            button->CancelPress();
        }
        return;
    }
    if (ended)
    {
        slider->EndDrag();
    }
    else
    {
        slider->CancelDrag();
    }
}

void UiEventSystem::PerformUpdate()
{
    // Cleared first and set again when a held touch ends below, so WidgetHoldsFocus stays true
    // through the frame of the lift although the capture is already gone.
    focusUntilNextUpdate = false;
    const IInput& input = Owner().OwningScene().Context().input;
    for (const Touch& touch : input.Touches())
    {
        auto found =
            std::find_if(captures.begin(), captures.begin() + static_cast<std::ptrdiff_t>(captureCount),
                         [&touch](const Capture& capture) { return capture.touchId == touch.id; });
        const bool captured = found != captures.begin() + static_cast<std::ptrdiff_t>(captureCount);
        if (touch.phase == TouchPhase::Began && !captured)
        {
            TakeTouch(touch.id, touch.position);
            continue;
        }
        if (!captured)
        {
            continue;
        }
        const std::size_t index = static_cast<std::size_t>(found - captures.begin());
        Component& held = found->button != nullptr ? static_cast<Component&>(*found->button)
                                                   : static_cast<Component&>(*found->slider);
        if (!held.Owner().IsActiveInHierarchy() || held.Owner().IsDestroyed())
        {
            Cancel(index);
            continue;
        }
        switch (touch.phase)
        {
        case TouchPhase::Began:
        case TouchPhase::Moved:
        case TouchPhase::Stationary:
            if (found->button != nullptr)
            {
                const Widget* area = found->button->HitArea();
                found->button->UpdatePress(area != nullptr && area->ContainsScreenPoint(touch.position));
            }
            else
            {
                found->slider->DragTo(touch.position);
            }
            break;
        case TouchPhase::Ended:
            focusUntilNextUpdate = true;
            LetGo(index, true, touch.position);
            break;
        case TouchPhase::Canceled:
            focusUntilNextUpdate = true;
            Cancel(index);
            break;
        }
    }
    // A touch that vanished without ending (the input lost it) lets its widget go.
    for (std::size_t i = 0; i < captureCount;)
    {
        const int id = captures[i].touchId;
        const auto touches = input.Touches();
        if (std::none_of(touches.begin(), touches.end(), [id](const Touch& touch) { return touch.id == id; }))
        {
            Cancel(i);
        }
        else
        {
            ++i;
        }
    }
}

} // namespace Korvale::Engine
