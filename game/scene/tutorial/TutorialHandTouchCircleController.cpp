/*
 * Plays the ring's cycle by running a scale change and a fade side by side over the same duration.
 * StartCircle begins a cycle, PerformUpdate advances it and at its end either starts the next or
 * calls StopCircle, depending on the looping flag. Initialize must run first, because it stores
 * the colours that both use.
 */
#include "game/scene/tutorial/TutorialHandTouchCircleController.h"

#include "engine/scene/SceneObject.h"
#include "engine/ui/Image.h"
#include "library/utils/ExceptionUtils.h"

namespace Korvale::Tavrine::Game::Scene::Tutorial
{

TutorialHandTouchCircleController::TutorialHandTouchCircleController(Settings tuning,
                                                                     Engine::Image* ringImage)
    : settings(tuning)
    , image(ringImage)
{
    Library::Utils::ExceptionUtils::AssertArgumentNotNull(image, "image");
}

void TutorialHandTouchCircleController::Initialize()
{
    // Taken before StopCircle makes the image transparent.
    defaultColor = image->GetColor();
    transparentColor = {defaultColor.r, defaultColor.g, defaultColor.b, 0.0F};
    StopCircle();
}

void TutorialHandTouchCircleController::StartCircle(bool loop, float cycle)
{
    isLooping = loop;
    cycleDuration = cycle;
    inProgress = true;
    // Jumping to the start value first makes a restarted ring grow from the beginning, not from
    // where the last cycle left it.
    scaleChanger.ChangeImmediate(settings.startScale);
    scaleChanger.StartChange(settings.finalScale, cycleDuration);
    colorChanger.ChangeImmediate(defaultColor);
    colorChanger.StartChange(transparentColor, cycleDuration);
    Apply();
}

void TutorialHandTouchCircleController::StopCircle()
{
    inProgress = false;
    isLooping = false;
    scaleChanger.ChangeImmediate(settings.startScale);
    colorChanger.ChangeImmediate(transparentColor);
    Apply();
}

void TutorialHandTouchCircleController::PerformUpdate(float deltaTime)
{
    if (!inProgress)
    {
        return;
    }
    scaleChanger.PerformUpdate(deltaTime);
    colorChanger.PerformUpdate(deltaTime);
    // The scale can speak for the fade too, since both were started with the same duration.
    if (!scaleChanger.IsChanging())
    {
        if (isLooping)
        {
            // Time left over from the finished cycle is dropped, so each cycle begins at its start
            // values.
            StartCircle(true, cycleDuration);
            return;
        }
        StopCircle();
        return;
    }
    Apply();
}

void TutorialHandTouchCircleController::Apply()
{
    const float scale = scaleChanger.CurrentValue();
    Owner().GetTransform().SetLocalScale({scale, scale, 1.0F});
    image->SetColor(colorChanger.CurrentColor());
}

} // namespace Korvale::Tavrine::Game::Scene::Tutorial
