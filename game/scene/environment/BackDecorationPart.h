#pragma once

// One piece of a back decoration (a screw's blade, a central decoration's ring): its colour, shown
// through the ambient light and the decoration's gradient at the piece's progress, fades in after a
// delay when the decoration appears and out when it is removed. A pooled part is dressed again for
// the next decoration that uses it.

#include "engine/core/Vector.h"
#include "library/utils/LinearColorChanger.h"

#include <optional>

namespace Korvale::Engine
{
class Drawable;
class Gradient;
class RenderSettings;
} // namespace Korvale::Engine

namespace Korvale::Tavrine::Game::Scene::Environment
{

class BackDecorationPart
{
public:
    // The drawable, the settings and the gradient outlive the part; the part starts transparent.
    BackDecorationPart(Engine::Drawable* drawable, const Engine::RenderSettings* renderSettings,
                       Engine::Color color, const Engine::Gradient* colorGradient);

    BackDecorationPart(const BackDecorationPart&) = delete;
    BackDecorationPart& operator=(const BackDecorationPart&) = delete;

    // Starts over, transparent, in `color` through `colorGradient` (which outlives the part).
    void Dress(Engine::Color color, const Engine::Gradient* colorGradient);

    // Takes the full colour at once.
    void ShowAtOnce();
    // Fades to the full colour over `duration` once `delay` seconds have passed.
    void StartAppearing(float delay, float duration);
    // Fails with "Unable to perform normal update - disappearing already started." once removal began.
    void PerformUpdate(float relativeProgress, float deltaTime);
    // Fails with "Unable to start disappearing - already disappearing." when repeated.
    void StartDisappearing(float duration);
    // True once the fade out has ended; fails with "Unable to perform disappearing update -
    // disappearing not yet started." before it began.
    bool PerformDisappearingUpdate(float relativeProgress, float deltaTime);

    Engine::Color MapColor(Engine::Color color) const;
    Engine::Color CurrentColor() const { return colorChanger->CurrentColor(); }
    float RelativeProgress() const { return relativeProgress; }
    bool DisappearingStarted() const { return disappearingStarted; }
    Engine::Drawable& Drawable() const { return *drawable; }

private:
    void Step(float relativeProgress, float deltaTime);

    Engine::Drawable* drawable;
    const Engine::RenderSettings* renderSettings;
    Engine::Color color;
    const Engine::Gradient* colorGradient;
    std::optional<Library::Utils::LinearColorChanger> colorChanger;
    float relativeProgress = 0.0F;
    bool disappearingStarted = false;
    float appearanceDelayLeft = -1.0F;
    float appearanceDuration = 0.0F;
};

} // namespace Korvale::Tavrine::Game::Scene::Environment
