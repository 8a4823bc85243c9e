/*
 * Runs one piece through waiting, fading in, showing and fading out. Dress resets it to
 * transparent, StartAppearing sets a countdown, and Step counts it down before starting the colour
 * change. StartDisappearing then switches the piece from PerformUpdate to
 * PerformDisappearingUpdate, and each of these throws in the other's phase. Only Dress leads back
 * from fading out.
 */
#include "game/scene/environment/BackDecorationPart.h"

#include "engine/render/Gradient.h"
#include "engine/render/RenderSettings.h"
#include "library/utils/Exceptions.h"

#include <algorithm>

namespace Korvale::Tavrine::Game::Scene::Environment
{

using Library::Utils::InvalidOperationException;

BackDecorationPart::BackDecorationPart(Engine::Drawable* renderer, const Engine::RenderSettings* settings,
                                       Engine::Color partColor, const Engine::Gradient* gradient)
    : drawable(renderer)
    , renderSettings(settings)
    , color(partColor)
    , colorGradient(gradient)
{
    // The callback captures this object's address, which is why the part can't be copied. The
    // changer must exist before Dress, which uses it at once.
    colorChanger.emplace(renderer, [this](Engine::Color value) { return MapColor(value); });
    Dress(partColor, gradient);
}

void BackDecorationPart::Dress(Engine::Color partColor, const Engine::Gradient* gradient)
{
    color = partColor;
    colorGradient = gradient;
    // Progress and gradient are set before the colour change below because MapColor reads both.
    relativeProgress = 0.0F;
    disappearingStarted = false;
    appearanceDelayLeft = -1.0F;
    appearanceDuration = 0.0F;
    // Keeping the colour's own red, green and blue at zero alpha means the fade in changes just
    // the alpha.
    colorChanger->ChangeImmediate({color.r, color.g, color.b, 0.0F});
}

Engine::Color BackDecorationPart::MapColor(Engine::Color value) const
{
    const Engine::Color ambient = renderSettings->AmbientColor();
    // Ambient light tints the colour but leaves alpha alone, so dim light doesn't make a piece
    // more transparent; the gradient may still change it.
    Engine::Color mapped{value.r * ambient.r, value.g * ambient.g, value.b * ambient.b, value.a};
    if (colorGradient != nullptr)
    {
        mapped = mapped * colorGradient->Evaluate(relativeProgress);
    }
    return mapped;
}

void BackDecorationPart::ShowAtOnce()
{
    appearanceDelayLeft = -1.0F;
    colorChanger->ChangeImmediate(color);
}

void BackDecorationPart::StartAppearing(float delay, float duration)
{
    // A negative value means that no appearance is pending, so a negative delay is raised to zero
    // to still count as a request.
    appearanceDelayLeft = std::max(delay, 0.0F);
    appearanceDuration = duration;
}

void BackDecorationPart::Step(float progress, float deltaTime)
{
    relativeProgress = std::clamp(progress, 0.0F, 1.0F);
    if (appearanceDelayLeft >= 0.0F && !disappearingStarted)
    {
        appearanceDelayLeft -= deltaTime;
        // The fade starts on the step that takes the delay below zero: a delay of 0.05 with steps
        // of 0.02 leaves 0.03, 0.01, then -0.01, so it starts on the third.
        if (appearanceDelayLeft < 0.0F)
        {
            colorChanger->StartChange(color, appearanceDuration);
        }
    }
    colorChanger->PerformUpdate(true, deltaTime);
}

void BackDecorationPart::PerformUpdate(float progress, float deltaTime)
{
    if (disappearingStarted)
    {
        throw InvalidOperationException("Unable to perform normal update - disappearing already started.");
    }
    Step(progress, deltaTime);
}

void BackDecorationPart::StartDisappearing(float duration)
{
    if (disappearingStarted)
    {
        throw InvalidOperationException("Unable to start disappearing - already disappearing.");
    }
    disappearingStarted = true;
    // Cancels an appearance still waiting, and the fade out then starts from the current colour,
    // so a half-shown piece doesn't flash to full first.
    appearanceDelayLeft = -1.0F;
    const Engine::Color now = colorChanger->CurrentColor();
    colorChanger->StartChange({now.r, now.g, now.b, 0.0F}, duration);
}

bool BackDecorationPart::PerformDisappearingUpdate(float progress, float deltaTime)
{
    if (!disappearingStarted)
    {
        throw InvalidOperationException(
            "Unable to perform disappearing update - disappearing not yet started.");
    }
    Step(progress, deltaTime);
    return !colorChanger->IsChanging();
}

} // namespace Korvale::Tavrine::Game::Scene::Environment
