#include "engine/ui/UiEventSystem.h"

#include "engine/input/Input.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"

#include <algorithm>

namespace Korvale::Engine
{

UiEventSystem::UiEventSystem()
{
    canvases.reserve(16);
}

UiEventSystem::~UiEventSystem()
{
    while (captureCount > 0)
    {
        captures[captureCount - 1].button->CancelPress();
        Release(captureCount - 1);
    }
}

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

Button* UiEventSystem::FindButton(const Graphic& graphic)
{
    for (const SceneObject* object = &graphic.Owner(); object != nullptr; object = object->Parent())
    {
        if (auto* button = object->GetComponent<Button>())
        {
            return button;
        }
        if (object->GetComponent<Canvas>() != nullptr)
        {
            break;
        }
    }
    return nullptr;
}

void UiEventSystem::Release(std::size_t index)
{
    captures[index] = captures[captureCount - 1];
    --captureCount;
}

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

void UiEventSystem::PerformUpdate()
{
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
            Graphic* hit = Raycast(touch.position);
            Button* button = hit != nullptr ? FindButton(*hit) : nullptr;
            if (button != nullptr && button->IsInteractable() && !button->IsHeld() &&
                captureCount < captures.size())
            {
                captures[captureCount++] = {touch.id, button};
                button->BeginPress(*this);
            }
            continue;
        }
        if (!captured)
        {
            continue;
        }
        Button& button = *found->button;
        const std::size_t index = static_cast<std::size_t>(found - captures.begin());
        if (!button.Owner().IsActiveInHierarchy() || button.Owner().IsDestroyed())
        {
            Release(index);
            button.CancelPress();
            continue;
        }
        const Widget* area = button.HitArea();
        const bool inside = area != nullptr && area->ContainsScreenPoint(touch.position);
        switch (touch.phase)
        {
        case TouchPhase::Began:
        case TouchPhase::Moved:
        case TouchPhase::Stationary:
            button.UpdatePress(inside);
            break;
        case TouchPhase::Ended:
            Release(index);
            focusUntilNextUpdate = true;
            button.EndPress(inside);
            break;
        case TouchPhase::Canceled:
            Release(index);
            focusUntilNextUpdate = true;
            button.CancelPress();
            break;
        }
    }
    // A touch that vanished without ending (the input lost it) lets its button go.
    for (std::size_t i = 0; i < captureCount;)
    {
        const int id = captures[i].touchId;
        const auto touches = input.Touches();
        if (std::none_of(touches.begin(), touches.end(), [id](const Touch& touch) { return touch.id == id; }))
        {
            Button* button = captures[i].button;
            Release(i);
            button->CancelPress();
        }
        else
        {
            ++i;
        }
    }
}

} // namespace Korvale::Engine
