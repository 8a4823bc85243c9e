#pragma once

// A slider: a value within a range, in steps, chosen by dragging along the widget on its object,
// whose width is the knob's travel from the lowest value at its left end to the highest at its
// right. A touch that begins on the track moves the knob under the finger; one that begins on the
// knob keeps where it took hold, so the knob does not jump. The value follows the finger, clamped
// to the ends, wherever it goes until it is lifted; the changed listener hears every new value, the
// committed listener the value the finger left it at. A cancelled touch puts back the value it
// found. The event system drives it; dragging allocates nothing.

#include "engine/core/Vector.h"
#include "engine/scene/Component.h"

#include <functional>

namespace Korvale::Engine
{

class Image;
class UiEventSystem;
class Widget;

class Slider final : public Component
{
public:
    ~Slider() override;

    // `step` 0 lets the value move freely; a std::invalid_argument unless `min` < `max` and `step`
    // lies within 0 … `max` - `min`. The value is brought into the new range.
    void SetRange(float min, float max, float step);
    float MinValue() const { return minValue; }
    float MaxValue() const { return maxValue; }
    float Step() const { return step; }
    float Value() const { return value; }
    // Where the value lies between the ends, 0 … 1.
    float NormalizedValue() const { return (value - minValue) / (maxValue - minValue); }
    // Sets the value as the code knows it (clamped and stepped) without telling the listeners.
    void SetValue(float newValue);
    // The value a drag to this share of the track (clamped to 0 … 1) gives.
    float ValueAt(float share) const;

    // The image filled from the left up to the knob, and the knob: anchored at its share of the
    // track on its parent, which spans the track. Either may be none.
    void SetFillImage(Image* image);
    void SetKnob(Widget* knob);

    void SetValueChangedListener(std::function<void(float)> listener) { changed = std::move(listener); }
    void SetValueCommittedListener(std::function<void(float)> listener) { committed = std::move(listener); }

    bool IsInteractable() const { return interactable; }
    // A slider made not interactable while dragged lets the touch go as a cancelled one.
    void SetInteractable(bool value);

    // The area that takes touches and maps them to values: the widget on the slider's object.
    const Widget* HitArea() const;

    // The event system's side.
    void BeginDrag(UiEventSystem& system, Vector2 screen);
    void DragTo(Vector2 screen);
    void EndDrag();
    void CancelDrag();
    bool IsHeld() const { return dragSystem != nullptr; }

private:
    float Snap(float raw) const;
    // The share of the track under a screen point, before clamping; false when the point cannot be
    // placed on the slider's plane.
    bool ShareAt(Vector2 screen, float& share) const;
    void Move(float newValue);
    void ShowValue();

    float minValue = 0.0F;
    float maxValue = 1.0F;
    float step = 0.0F;
    float value = 0.0F;
    bool interactable = true;
    Image* fillImage = nullptr;
    Widget* knob = nullptr;
    std::function<void(float)> changed;
    std::function<void(float)> committed;
    UiEventSystem* dragSystem = nullptr;
    float valueAtGrab = 0.0F;
    // Where the finger took hold, as a share of the track from the knob's centre.
    float grabOffset = 0.0F;
};

} // namespace Korvale::Engine
