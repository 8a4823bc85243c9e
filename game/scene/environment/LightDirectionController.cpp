/*
 * Turns the light's scene object with the pulse, either through full circles about the Z axis or
 * by swinging away from an initial rotation and back. RotationAt computes the rotation for a
 * position in the pulse; it is applied at once or captured as the target of a transition, which
 * Nlerp then blends towards. Rotations are applied through SetRotation, which also remembers them
 * as the start for the next transition.
 */
#include "game/scene/environment/LightDirectionController.h"

#include "engine/scene/SceneObject.h"
#include "game/level/LevelDefinition.h"
#include "game/level/LevelSection.h"
#include "library/utils/MathUtils.h"

#include <cmath>

namespace Korvale::Tavrine::Game::Scene::Environment
{
namespace
{

using Level::PulseConfig;
using Library::Utils::MathUtils;

constexpr Engine::Vector3 VIEW_AXIS{0, 0, 1};

// The shorter way between two turns, normalised; close enough to a spherical blend for the small
// steps of a transition.
Engine::Quaternion Nlerp(Engine::Quaternion from, Engine::Quaternion to, float ratio)
{
    const float dot = from.x * to.x + from.y * to.y + from.z * to.z + from.w * to.w;
    // A quaternion and its negative are the same rotation, so a negative dot product means the
    // long way round; flipping the sign of the target takes the short one. From w = 1 to w = -1,
    // the flip keeps w at 1 throughout, while without it the halfway point would be all zeros.
    const float sign = dot < 0.0F ? -1.0F : 1.0F;
    const Engine::Quaternion mixed{
        from.x + (sign * to.x - from.x) * ratio, from.y + (sign * to.y - from.y) * ratio,
        from.z + (sign * to.z - from.z) * ratio, from.w + (sign * to.w - from.w) * ratio};
    const float length =
        std::sqrt(mixed.x * mixed.x + mixed.y * mixed.y + mixed.z * mixed.z + mixed.w * mixed.w);
    // Blending shortens the quaternion, so it is scaled back to length 1. The check avoids
    // dividing by zero and falls back to the target.
    return length > 0.0F
               ? Engine::Quaternion{mixed.x / length, mixed.y / length, mixed.z / length, mixed.w / length}
               : to;
}

} // namespace

LightDirectionController::LightDirectionController(bool isPulsing)
    : LightPulseController(isPulsing)
{
}

bool LightDirectionController::IsPulsing(const Level::LevelSection& section) const
{
    return section.pulseConfig.IsLightDirectionPulsing();
}

float LightDirectionController::GetPulsePeriod(const Level::LevelSection& section) const
{
    return section.pulseConfig.lightRotationPulsePeriod;
}

Engine::Quaternion LightDirectionController::RotationAt(float relativePulse,
                                                        const Level::LevelSection& section)
{
    const PulseConfig& pulse = section.pulseConfig;
    // The two circling types end the pulse a full turn from where they began, so the next pulse
    // starts without a jump. At relativePulse 0.25, clockwise has turned by -90 degrees and
    // counter-clockwise by 90. Quaternion products depend on their order, so the turn must stay to
    // the left of the initial rotation.
    switch (pulse.lightRotationType)
    {
    case PulseConfig::LightRotationType::Clockwise:
        return Engine::Quaternion::AngleAxis(-360.0F * relativePulse, VIEW_AXIS) *
               MathUtils::FromEuler(pulse.lightRotationInitial);
    case PulseConfig::LightRotationType::CounterClockwise:
        return Engine::Quaternion::AngleAxis(360.0F * relativePulse, VIEW_AXIS) *
               MathUtils::FromEuler(pulse.lightRotationInitial);
    case PulseConfig::LightRotationType::Tick:
        break;
    }
    const float shape = PulseShape(relativePulse);
    // The swing is subtracted from the initial angles axis by axis: with an initial z of 30 and a
    // pulse z of 10, shape 0 gives 30, shape 0.5 gives 25 and shape 1 gives 20.
    return MathUtils::FromEuler({pulse.lightRotationInitial.x - pulse.lightRotationPulse.x * shape,
                                 pulse.lightRotationInitial.y - pulse.lightRotationPulse.y * shape,
                                 pulse.lightRotationInitial.z - pulse.lightRotationPulse.z * shape});
}

void LightDirectionController::UpdateControlledProperty(float relativePulse,
                                                        const Level::LevelSection& section)
{
    SetRotation(RotationAt(relativePulse, section));
}

void LightDirectionController::ApplyDefault(const Level::LevelDefinition& level)
{
    SetRotation(MathUtils::FromEuler(level.lightConfig.defaultRotation));
}

void LightDirectionController::CaptureTransition(float relativePulse, const Level::LevelSection& section)
{
    // Starts from the last rotation applied, even one partway through an earlier transition, so
    // the light does not jump.
    lightRotationAtMoveStart = lightRotation;
    targetLightRotation = RotationAt(relativePulse, section);
}

void LightDirectionController::ApplyTransition(float ratio)
{
    SetRotation(Nlerp(lightRotationAtMoveStart, targetLightRotation, ratio));
}

void LightDirectionController::SetRotation(Engine::Quaternion rotation)
{
    // The copy must change together with the transform, because CaptureTransition reads the copy
    // and not the scene object.
    lightRotation = rotation;
    Owner().GetTransform().SetLocalRotation(rotation);
}

} // namespace Korvale::Tavrine::Game::Scene::Environment
