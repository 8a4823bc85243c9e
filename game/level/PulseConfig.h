#pragma once

// How the light and the camera pulse while a section is active. Periods are in seconds; a pulse's
// phase is its relative position 0..1 within its period.

#include "engine/core/Vector.h"

namespace Korvale::Tavrine::Game::Level
{

struct PulseConfig
{
    enum class LightRotationType
    {
        // The light swings: rotation = initial - pulse * sin(phase * pi).
        Tick = 0,
        // The light turns about the z axis in proportion to the phase.
        Clockwise = 1,
        CounterClockwise = 2,
    };

    float lightInensityPulsePeriod = 0.0F;
    float lightIntensityInitial = 0.6F;
    // intensity = initial - pulse * sin(phase * pi)
    float lightIntensityPulse = 0.0F;
    LightRotationType lightRotationType = LightRotationType::Tick;
    float lightRotationPulsePeriod = 0.0F;
    // Euler degrees.
    Engine::Vector3 lightRotationInitial{25.0F, 0.0F, 0.0F};
    Engine::Vector3 lightRotationPulse;
    float lightColorPulsePeriod = 0.0F;
    // colour = lerp(high, low, sin(phase * pi))
    Engine::Color lightColorLow;
    Engine::Color lightColorHigh;
    float ambientLightColorPulsePeriod = 0.0F;
    Engine::Color ambientLightColorLow;
    Engine::Color ambientLightColorHigh;
    float cameraPulsePeriod = 0.0F;
    // camera z = default z - cameraZPulse * (2 * phase up to 0.5, else 2 - 2 * phase)
    float cameraZPulse = 0.0F;

    bool IsLightIntensityPulsing() const;
    bool IsLightDirectionPulsing() const;
    bool IsLightColorPulsing() const;
    bool IsAmbientLightColorPulsing() const;
    bool IsCameraPulsing() const;
};

} // namespace Korvale::Tavrine::Game::Level
