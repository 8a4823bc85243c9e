#pragma once

// Routes touches to the buttons and sliders of its scene's canvases: a touch that begins on a button
// presses it, moving off and back releases and presses it again, and lifting it on the button
// clicks; a touch that begins on a slider drags it until it is lifted, wherever it goes.
// Touches are hit-tested against the topmost graphic that takes touches, so a panel in front of a
// button shields it. While a touch is held by a widget, a widget holds the input focus: the game's
// controls ask for that and leave such a touch alone. Like every scene part it does nothing by
// itself: the scene's controller calls PerformUpdate once per frame, before the parts that read
// touches.

#include "engine/core/Vector.h"
#include "engine/input/InputState.h"
#include "engine/scene/Component.h"

#include <array>
#include <vector>

namespace Korvale::Engine
{

class Button;
class Canvas;
class Graphic;
class SceneObject;
class Slider;

class UiEventSystem final : public Component
{
public:
    UiEventSystem();
    ~UiEventSystem() override;

    void PerformUpdate();
    // A touch is held by a button or slider now (including the frame it is lifted in).
    bool WidgetHoldsFocus() const { return captureCount > 0 || focusUntilNextUpdate; }
    // The topmost graphic that takes touches under a screen point, over every canvas of the scene.
    Graphic* Raycast(Vector2 screen);

    // A button or slider that goes away or stops taking touches drops its touch.
    void Forget(const Button& button);
    void Forget(const Slider& slider);

private:
    // One of the two is set.
    struct Capture
    {
        int touchId = 0;
        Button* button = nullptr;
        Slider* slider = nullptr;
    };
    void FindCanvases(SceneObject& object);
    void TakeTouch(int touchId, Vector2 position);
    void Release(std::size_t index);
    // Lets the touch of a capture go: ended (lifted) or cancelled.
    void LetGo(std::size_t index, bool ended, Vector2 position);
    void Cancel(std::size_t index) { LetGo(index, false, {}); }

    std::array<Capture, InputState::MAX_TOUCHES> captures{};
    std::size_t captureCount = 0;
    bool focusUntilNextUpdate = false;
    std::vector<Canvas*> canvases;
};

} // namespace Korvale::Engine
