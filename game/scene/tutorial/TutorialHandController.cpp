/*
 * Runs the hand as a state machine: a start call takes it from Idle to TouchingDown, and
 * PerformUpdate moves it on through an optional Down to TouchRelease and back to Idle. The colour
 * changer doubles as the clock of the timed states, while the angle changer and the ring run
 * beside it. Initialize has to come before the first touch or update, since it supplies the ring
 * and the colours they use. Apply then carries the changers' values to the image and the
 * transform.
 */
#include "game/scene/tutorial/TutorialHandController.h"

#include "engine/scene/SceneObject.h"
#include "engine/ui/Image.h"
#include "game/scene/tutorial/TutorialHandTouchCircleController.h"
#include "library/utils/ExceptionUtils.h"
#include "library/utils/Exceptions.h"

#include <algorithm>

namespace Korvale::Tavrine::Game::Scene::Tutorial
{

using Library::Utils::ExceptionUtils;

namespace
{
// Shortest approach in seconds, and also the hold length from which a touch counts as held instead
// of as a tap.
constexpr float MIN_DURATION = 0.001F;
}

TutorialHandController::TutorialHandController(Settings tuning, Engine::Image* image)
    : settings(std::move(tuning))
    , handImage(image)
{
    ExceptionUtils::AssertArgumentNotNull(handImage, "handImage");
}

void TutorialHandController::Initialize(TutorialHandTouchCircleController* circle)
{
    ExceptionUtils::AssertArgumentNotNull(circle, "touchCircle");
    touchCircle = circle;
    touchCircle->Initialize();
    // Read before Apply below overwrites the image's colour; later fades take their targets from
    // this copy.
    handDefaultColor = handImage->GetColor();
    handTransparentColor = {handDefaultColor.r, handDefaultColor.g, handDefaultColor.b, 0.0F};
    originalLocalRotation = Owner().GetTransform().LocalRotation();
    state = State::Idle;
    colorChanger.ChangeImmediate(handTransparentColor);
    angleChanger.ChangeImmediate(settings.defaultRotationAngleDeg);
    Apply();
}

bool TutorialHandController::StartShortTouch(float timeToTouchDown, float maxReleaseDuration, bool fadeOut)
{
    if (state != State::Idle)
    {
        return false;
    }
    // Lands a little before the moment asked for, so that the ring is seen spreading on the beat.
    const float maxDown = settings.maxTouchingDownDuration;
    // With maxDown at 0.6, asking for 0.3 s gives 0.3 - 0.1 = 0.2 s and 0.6 s gives 0.4 s; from
    // 0.9 s on the result stays at the cap of 0.6, and zero is raised to MIN_DURATION.
    touchInfo.touchingDownDuration =
        std::min(maxDown, std::max(MIN_DURATION, timeToTouchDown - 0.2F * timeToTouchDown / maxDown));
    touchInfo.downDuration = 0.0F;
    touchInfo.releaseDuration = std::min(maxReleaseDuration, touchInfo.touchingDownDuration);
    colorChanger.StartChange(handDefaultColor, touchInfo.touchingDownDuration);
    angleChanger.StartChange(settings.touchRotationAngleDeg, touchInfo.touchingDownDuration);
    state = State::TouchingDown;
    hideOnIdle = false;
    fadeOutOnRelease = fadeOut;
    useScaledTimeForDown = false;
    return true;
}

bool TutorialHandController::StartLongTouch(float timeToTouchDown, float maxReleaseDuration,
                                            float downDuration, bool fadeOut, bool useScaledDeltaTimeOnDown)
{
    if (!StartShortTouch(timeToTouchDown, maxReleaseDuration, fadeOut))
    {
        return false;
    }
    // Has to follow StartShortTouch, which zeroes the hold; a hold below MIN_DURATION still plays
    // as a tap.
    touchInfo.downDuration = downDuration;
    useScaledTimeForDown = useScaledDeltaTimeOnDown;
    return true;
}

void TutorialHandController::HideOnIdle()
{
    // Stays set until the next accepted touch clears it, so a touch in progress finishes its
    // release before the hand vanishes.
    hideOnIdle = true;
    if (state == State::Idle)
    {
        colorChanger.ChangeImmediate(handTransparentColor);
        Apply();
    }
}

void TutorialHandController::PerformUpdate(float unscaledDeltaTime, float scaledDeltaTime)
{
    // Chosen by the state before this frame's transition. Only the hold can follow game time; the
    // ring below gets unscaled time throughout.
    const float deltaTime =
        state == State::Down && useScaledTimeForDown ? scaledDeltaTime : unscaledDeltaTime;
    colorChanger.PerformUpdate(deltaTime);
    angleChanger.PerformUpdate(deltaTime);
    touchCircle->PerformUpdate(unscaledDeltaTime);
    switch (state)
    {
    case State::Idle:
        break;
    case State::TouchingDown:
        if (colorChanger.IsChanging())
        {
            break;
        }
        if (touchInfo.downDuration >= MIN_DURATION)
        {
            state = State::Down;
            // The colour has already reached its default, so this change shows nothing and only
            // times the hold.
            colorChanger.StartChange(handDefaultColor, touchInfo.downDuration);
            touchCircle->StartCircle(true, settings.maxTouchingDownDuration);
        }
        else
        {
            touchCircle->StartCircle(false, touchInfo.releaseDuration);
            StartRelease();
        }
        break;
    case State::Down:
        if (!colorChanger.IsChanging())
        {
            // The ring may finish its cycle, but the end of the release cuts it short through
            // StopCircle.
            touchCircle->StopLooping();
            StartRelease();
        }
        break;
    case State::TouchRelease:
        if (colorChanger.IsChanging())
        {
            break;
        }
        state = State::Idle;
        if (hideOnIdle)
        {
            colorChanger.ChangeImmediate(handTransparentColor);
        }
        touchCircle->StopCircle();
        break;
    default:
        throw Library::Utils::InvalidOperationException("Unexpected state.");
    }
    Apply();
}

void TutorialHandController::StartRelease()
{
    colorChanger.StartChange(fadeOutOnRelease ? handTransparentColor : handDefaultColor,
                             touchInfo.releaseDuration, &settings.releaseColorCurve);
    angleChanger.StartChange(settings.defaultRotationAngleDeg, touchInfo.releaseDuration);
    state = State::TouchRelease;
}

void TutorialHandController::Apply()
{
    handImage->SetColor(colorChanger.CurrentColor());
    // Built on the stored rotation, not the current one, so that the angle does not add up from
    // frame to frame.
    Owner().GetTransform().SetLocalRotation(
        originalLocalRotation *
        Engine::Quaternion::AngleAxis(angleChanger.CurrentValue(), settings.touchRotationAxis));
}

} // namespace Korvale::Tavrine::Game::Scene::Tutorial
