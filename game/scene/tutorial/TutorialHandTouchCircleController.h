#pragma once

// The ring that spreads from the tutorial hand's fingertip when it touches the screen: it grows and
// fades over one cycle, once for a tap or over and over while the hand holds a long note.

#include "engine/core/Vector.h"
#include "engine/scene/Component.h"
#include "library/utils/LinearColorChanger.h"
#include "library/utils/LinearFloatChanger.h"

namespace Korvale::Engine
{
class Image;
}

namespace Korvale::Tavrine::Game::Scene::Tutorial
{

class TutorialHandTouchCircleController final : public Engine::Component
{
public:
    // Tuning values of the scene.
    struct Settings
    {
        float startScale = 0.2F;
        float finalScale = 1.0F;
    };

    TutorialHandTouchCircleController(Settings settings, Engine::Image* image);

    // Remembers the image's colour and hides the ring.
    void Initialize();
    void StartCircle(bool loop, float cycleDuration);
    void StopCircle();
    // The running cycle is the last one.
    void StopLooping() { isLooping = false; }
    void PerformUpdate(float deltaTime);

    bool InProgress() const { return inProgress; }
    bool IsLooping() const { return isLooping; }
    float CurrentScale() const { return scaleChanger.CurrentValue(); }

private:
    void Apply();

    Settings settings;
    Engine::Image* image;
    Library::Utils::LinearFloatChanger scaleChanger;
    Library::Utils::LinearColorChanger colorChanger;
    Engine::Color defaultColor;
    Engine::Color transparentColor;
    bool inProgress = false;
    bool isLooping = false;
    float cycleDuration = 0.0F;
};

} // namespace Korvale::Tavrine::Game::Scene::Tutorial
