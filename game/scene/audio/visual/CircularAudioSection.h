#pragma once

// One band's drawing around the planet. Its value follows a rise at once and falls with a growing
// speed, so that a short peak stays visible for a moment and then drops away.

#include "engine/scene/Component.h"

namespace Korvale::Tavrine::Game::Scene::Audio::Visual
{

class CircularAudioSection : public Engine::Component
{
public:
    // Tuning values of the scene.
    struct Settings
    {
        // Per second: the speed a fall starts with.
        float initialFallSpeed = 0.2F;
        // Per second squared: how much faster it falls each second.
        float fallSpeedChange = 0.7F;
    };

    explicit CircularAudioSection(Settings settings);

    // Takes the band's new value 0 … 1, draws the current one, then lets it fall by the frame's time.
    void PerformUpdate(float relativeIntensity, float deltaTime);

    float CurrentRelativeIntensity() const { return currentRelativeIntensity; }
    bool IsIntensityFalling() const { return isIntensityFalling; }

protected:
    virtual void ApplyIntensity(float relativeIntensity) = 0;
    // The frame time of the update that draws; 0 while the section is built.
    float DrawDeltaTime() const { return drawDeltaTime; }

private:
    Settings settings;
    float fallSpeed = 0.0F;
    float currentRelativeIntensity = 0.0F;
    float targetRelativeIntensity = 0.0F;
    bool isIntensityFalling = false;
    float drawDeltaTime = 0.0F;
};

} // namespace Korvale::Tavrine::Game::Scene::Audio::Visual
