/*
 * Smooths a band's value from frame to frame and has the derived class draw it. Drawing comes
 * before the fall is applied, so a peak is shown at full height for at least one frame.
 */
#include "game/scene/audio/visual/CircularAudioSection.h"

namespace Korvale::Tavrine::Game::Scene::Audio::Visual
{

CircularAudioSection::CircularAudioSection(Settings settings)
    : settings(settings)
{
}

void CircularAudioSection::PerformUpdate(float relativeIntensity, float deltaTime)
{
    targetRelativeIntensity = relativeIntensity;
    if (relativeIntensity >= currentRelativeIntensity)
    {
        currentRelativeIntensity = relativeIntensity;
        isIntensityFalling = false;
    }
    else if (!isIntensityFalling)
    {
        isIntensityFalling = true;
        fallSpeed = settings.initialFallSpeed;
    }
    // Stored before drawing, because ApplyIntensity may read it through DrawDeltaTime.
    drawDeltaTime = deltaTime;
    ApplyIntensity(currentRelativeIntensity);
    if (isIntensityFalling)
    {
        // With the default settings and frames of 0.1 s, a fall from 1 to silence draws 1, then
        // 0.98, then 0.953, as the speed grows from 0.2 to 0.27.
        currentRelativeIntensity -= fallSpeed * deltaTime;
        if (currentRelativeIntensity <= targetRelativeIntensity)
        {
            currentRelativeIntensity = targetRelativeIntensity;
            isIntensityFalling = false;
        }
        else
        {
            fallSpeed += settings.fallSpeedChange * deltaTime;
        }
    }
}

} // namespace Korvale::Tavrine::Game::Scene::Audio::Visual
