#pragma once

// The tutorial's hand: it fades in while it turns towards the screen and touches down, holds for as
// long as a long note lasts, then lifts and fades out; its fingertip ring spreads at each touch. It
// runs on unscaled time, so it moves while the game stands still in a tutorial break.

#include "engine/core/Vector.h"
#include "engine/render/AnimationCurve.h"
#include "engine/scene/Component.h"
#include "library/utils/LinearColorChanger.h"
#include "library/utils/LinearFloatChanger.h"

namespace Korvale::Engine
{
class Image;
}

namespace Korvale::Tavrine::Game::Scene::Tutorial
{

class TutorialHandTouchCircleController;

class TutorialHandController final : public Engine::Component
{
public:
    enum class State : int
    {
        Idle = 0,
        TouchingDown = 1,
        Down = 2,
        TouchRelease = 3,
    };

    // Tuning values of the scene.
    struct Settings
    {
        float maxTouchingDownDuration = 0.6F;
        float defaultRotationAngleDeg = 0.0F;
        float touchRotationAngleDeg = 20.0F;
        Engine::AnimationCurve releaseColorCurve = Engine::AnimationCurve::EaseInOut();
        Engine::Vector3 touchRotationAxis{1, 0, 0};
    };

    struct TouchInfo
    {
        float touchingDownDuration = 0.0F;
        float downDuration = 0.0F;
        float releaseDuration = 0.0F;
    };

    TutorialHandController(Settings settings, Engine::Image* handImage);

    // Remembers the image's colour and rotation and hides the hand.
    void Initialize(TutorialHandTouchCircleController* touchCircle);
    // A tap that lands in about `timeToTouchDown` seconds; false while the hand is busy.
    bool StartShortTouch(float timeToTouchDown, float maxReleaseDuration, bool fadeOutOnRelease);
    // A touch held for `downDuration` seconds, of game time when `useScaledDeltaTimeOnDown`.
    bool StartLongTouch(float timeToTouchDown, float maxReleaseDuration, float downDuration,
                        bool fadeOutOnRelease, bool useScaledDeltaTimeOnDown);
    // The hand disappears once it is idle again (at once when it is).
    void HideOnIdle();
    void PerformUpdate(float unscaledDeltaTime, float scaledDeltaTime);

    State GetState() const { return state; }
    const TouchInfo& Touch() const { return touchInfo; }
    float Alpha() const { return colorChanger.CurrentColor().a; }
    float Angle() const { return angleChanger.CurrentValue(); }
    float MaxTouchingDownDuration() const { return settings.maxTouchingDownDuration; }

private:
    void StartRelease();
    void Apply();

    Settings settings;
    Engine::Image* handImage;
    TutorialHandTouchCircleController* touchCircle = nullptr;
    Engine::Color handDefaultColor;
    Engine::Color handTransparentColor;
    Engine::Quaternion originalLocalRotation;
    State state = State::Idle;
    Library::Utils::LinearColorChanger colorChanger;
    Library::Utils::LinearFloatChanger angleChanger;
    TouchInfo touchInfo;
    bool fadeOutOnRelease = true;
    bool hideOnIdle = false;
    bool useScaledTimeForDown = false;
};

} // namespace Korvale::Tavrine::Game::Scene::Tutorial
