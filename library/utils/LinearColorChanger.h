#pragma once

// A timed linear change of a colour that can also write itself, at every step, into a drawable's
// per-object material overrides as "_Color" (the drawable keeps sharing its material).
//
// The forms that step by "the frame's time" take the frame clock and use its scaled delta time, so
// a paused game (time scale 0) holds the change where it is.

#include "engine/core/FrameClock.h"
#include "engine/core/Vector.h"
#include "engine/render/AnimationCurve.h"
#include "engine/render/MaterialPropertyBlock.h"

#include <concepts>
#include <functional>
#include <optional>

namespace Korvale::Engine
{
class Drawable;
}

namespace Korvale::Library::Utils
{

class LinearColorChanger
{
public:
    using ColorMapper = std::function<Engine::Color(Engine::Color)>;

    // Changes a colour without driving any drawable.
    LinearColorChanger();
    // Drives `renderer`, which must be given and outlive the changer.
    explicit LinearColorChanger(Engine::Drawable* renderer);
    // Drives `renderer` only when `updatesRenderer`; otherwise `renderer` is ignored. Only a real
    // flag is taken here: a function that converts to bool belongs to the mapper form.
    template <std::same_as<bool> Flag>
    LinearColorChanger(Engine::Drawable* renderer, Flag updatesRenderer)
        : LinearColorChanger(renderer, static_cast<bool>(updatesRenderer), ColorMapper{})
    {
    }
    // Drives `renderer` with each colour passed through `colorMapperFunc`; the changer's own
    // colour stays unmapped.
    LinearColorChanger(Engine::Drawable* renderer, ColorMapper colorMapperFunc);

    Engine::Color CurrentColor() const { return currentColor; }
    bool IsChanging() const { return isChanging; }

    // Ends a running change and takes `newColor` at once, writing it to the drawable.
    void ChangeImmediate(Engine::Color newColor);
    // As the other changers: a duration of at most 0.001 s is immediate; otherwise the change starts
    // from the current colour and nothing is written before the next step. The curve must outlive
    // the change.
    void StartChange(Engine::Color newColor, float duration, const Engine::AnimationCurve* curve = nullptr);
    void StopChange() { isChanging = false; }

    // One step; true on every step of a change including the last. When idle, the colour is written
    // again only if `updateColorIfNotChanging`.
    bool PerformUpdate(float deltaTime) { return PerformUpdate(false, deltaTime); }
    bool PerformUpdate(const Engine::IFrameClock& clock) { return PerformUpdate(false, clock); }
    bool PerformUpdate(bool updateColorIfNotChanging, float deltaTime);
    bool PerformUpdate(bool updateColorIfNotChanging, const Engine::IFrameClock& clock);
    // A lone flag would otherwise be taken for a time step of 0 or 1 s.
    template <std::same_as<bool> Flag> bool PerformUpdate(Flag) = delete;

    // Writes the current colour (mapped, when a mapper is set) into the drawable; nothing when the
    // changer drives none.
    void SetRendererColor();

private:
    LinearColorChanger(Engine::Drawable* renderer, bool updatesRenderer, ColorMapper colorMapperFunc);

    static Engine::Color Lerp(Engine::Color a, Engine::Color b, float t);

    Engine::Drawable* renderer = nullptr;
    bool updatesRenderer = false;
    std::optional<Engine::MaterialPropertyBlock> materialPropertyBlock;
    Engine::Color currentColor{0, 0, 0, 1};
    Engine::Color startColor{0, 0, 0, 1};
    Engine::Color targetColor{0, 0, 0, 1};
    bool isChanging = false;
    float changeDuration = 0.0F;
    float changeProgress = 0.0F;
    const Engine::AnimationCurve* changeCurve = nullptr;
    ColorMapper colorMapperFunc;
};

} // namespace Korvale::Library::Utils
