/*
 * Decides for each light and camera pulse whether it runs, by testing its period, and for some its
 * amplitude, against one small threshold.
 */
#include "game/level/PulseConfig.h"

namespace Korvale::Tavrine::Game::Level
{
namespace
{

// Periods and amplitudes up to this much stand for zero.
constexpr float ZERO_THRESHOLD = 0.001F;

} // namespace

bool PulseConfig::IsLightIntensityPulsing() const
{
    return lightInensityPulsePeriod > ZERO_THRESHOLD && lightIntensityPulse > ZERO_THRESHOLD;
}

bool PulseConfig::IsLightDirectionPulsing() const
{
    if (lightRotationPulsePeriod <= ZERO_THRESHOLD)
    {
        return false;
    }
    // Turning lights need only a period, as their angle follows the phase; a swing without
    // amplitude on x, y or z would stand still.
    if (lightRotationType != LightRotationType::Tick)
    {
        return true;
    }
    return lightRotationPulse.x > ZERO_THRESHOLD || lightRotationPulse.y > ZERO_THRESHOLD ||
           lightRotationPulse.z > ZERO_THRESHOLD;
}

bool PulseConfig::IsLightColorPulsing() const
{
    return lightColorPulsePeriod > ZERO_THRESHOLD;
}

bool PulseConfig::IsAmbientLightColorPulsing() const
{
    return ambientLightColorPulsePeriod > ZERO_THRESHOLD;
}

bool PulseConfig::IsCameraPulsing() const
{
    return cameraZPulse > ZERO_THRESHOLD && cameraPulsePeriod > ZERO_THRESHOLD;
}

} // namespace Korvale::Tavrine::Game::Level
