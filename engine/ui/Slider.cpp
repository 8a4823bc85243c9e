/*
 * Turns touches into a value and shows it on the fill image and the knob. A drag runs from
 * BeginDrag through DragTo to EndDrag or CancelDrag, and a set dragSystem is what marks it as
 * running. Drags change the value through Move, which tells the changed listener; SetValue
 * bypasses it and stays silent.
 */
#include "engine/ui/Slider.h"

#include "engine/scene/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiEventSystem.h"
#include "engine/ui/Widget.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace Korvale::Engine
{

Slider::~Slider()
{
    if (dragSystem != nullptr)
    {
        dragSystem->Forget(*this);
    }
}

void Slider::SetRange(float min, float max, float newStep)
{
    // The negated comparisons also turn away NaN, and checking before storing keeps the old range
    // when this throws.
    if (!(min < max) || !(newStep >= 0.0F) || newStep > max - min)
    {
        throw std::invalid_argument("A slider's range needs its lowest value under its highest and a step "
                                    "within the range.");
    }
    minValue = min;
    maxValue = max;
    step = newStep;
    SetValue(value);
}

float Slider::Snap(float raw) const
{
    const float clamped = std::clamp(raw, minValue, maxValue);
    if (step <= 0.0F)
    {
        return clamped;
    }
    // With a range of 0 to 10 and steps of 3, a raw 9.6 rounds to 9, but 10 is nearer (0.4 against
    // 0.6) and wins.
    const float stepped = std::min(minValue + std::round((clamped - minValue) / step) * step, maxValue);
    // A range that is not a whole number of steps still reaches its highest value.
    return maxValue - clamped < std::abs(clamped - stepped) ? maxValue : stepped;
}

float Slider::ValueAt(float share) const
{
    return Snap(minValue + std::clamp(share, 0.0F, 1.0F) * (maxValue - minValue));
}

void Slider::SetValue(float newValue)
{
    value = Snap(newValue);
    ShowValue();
}

void Slider::SetFillImage(Image* image)
{
    fillImage = image;
    if (fillImage != nullptr)
    {
        fillImage->SetType(ImageType::Filled);
        fillImage->SetFillMethod(FillMethod::Horizontal);
    }
    ShowValue();
}

void Slider::SetKnob(Widget* newKnob)
{
    knob = newKnob;
    ShowValue();
}

void Slider::SetInteractable(bool newValue)
{
    interactable = newValue;
    if (!interactable && dragSystem != nullptr)
    {
        // Forget is called through the pointer that CancelDrag clears, so it has to go first.
        dragSystem->Forget(*this);
        CancelDrag();
    }
}

const Widget* Slider::HitArea() const
{
    return Owner().GetComponent<Widget>();
}

bool Slider::ShareAt(Vector2 screen, float& share) const
{
    const Widget* area = HitArea();
    const Canvas* canvas = area != nullptr ? area->GetCanvas() : nullptr;
    UiRect rect;
    Matrix4x4 toWorld;
    Vector2 local;
    // The order matters: each call fills what the next one reads, and the width is checked before
    // anything is divided by it.
    if (canvas == nullptr || !area->GetPlacement(rect, toWorld) ||
        !Widget::ScreenToLocal(*canvas, toWorld, screen, local) || rect.Size().x <= 0.0F)
    {
        return false;
    }
    share = (local.x - rect.min.x) / rect.Size().x;
    return true;
}

void Slider::BeginDrag(UiEventSystem& system, Vector2 screen)
{
    if (!interactable)
    {
        return;
    }
    dragSystem = &system;
    valueAtGrab = value;
    grabOffset = 0.0F;
    float share = 0.0F;
    if (knob != nullptr && knob->ContainsScreenPoint(screen) && ShareAt(screen, share))
    {
        // A knob at 0.5 taken hold of at 0.52 stores 0.02, which DragTo subtracts again, so the
        // value stays put.
        grabOffset = share - NormalizedValue();
    }
    DragTo(screen);
}

void Slider::DragTo(Vector2 screen)
{
    float share = 0.0F;
    if (dragSystem != nullptr && ShareAt(screen, share))
    {
        Move(ValueAt(share - grabOffset));
    }
}

void Slider::EndDrag()
{
    if (dragSystem == nullptr)
    {
        return;
    }
    // Cleared before the listener runs, so the slider no longer counts as held inside it and a
    // second call does nothing.
    dragSystem = nullptr;
    if (committed)
    {
        committed(value);
    }
}

void Slider::CancelDrag()
{
    if (dragSystem == nullptr)
    {
        return;
    }
    dragSystem = nullptr;
    // If the value had moved, the changed listener hears it go back; the committed listener hears
    // nothing.
    Move(valueAtGrab);
}

void Slider::Move(float newValue)
{
    if (newValue == value)
    {
        return;
    }
    value = newValue;
    ShowValue();
    if (changed)
    {
        changed(value);
    }
}

void Slider::ShowValue()
{
    const float share = NormalizedValue();
    if (fillImage != nullptr)
    {
        fillImage->SetFillAmount(share);
    }
    if (knob != nullptr)
    {
        knob->SetAnchors({share, knob->AnchorMin().y}, {share, knob->AnchorMax().y});
    }
}

} // namespace Korvale::Engine
