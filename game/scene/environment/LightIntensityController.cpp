/*
 * Drives a light's intensity through the hooks that the base class calls: the level's default
 * first, then the section's sine-shaped dip, and over a transition a straight line from the
 * intensity the light has to the section's own. The dip and the transition's target come from the
 * same formula, so they agree for the same pulse.
 */
#include "game/scene/environment/LightIntensityController.h"

#include "engine/render/Light.h"
#include "game/level/LevelDefinition.h"
#include "game/level/LevelSection.h"
#include "library/utils/ExceptionUtils.h"

namespace Korvale::Tavrine::Game::Scene::Environment
{

LightIntensityController::LightIntensityController(Engine::Light* light, bool isPulsing)
    : LightPulseController(isPulsing)
    , controlledLight(light)
{
    Library::Utils::ExceptionUtils::AssertArgumentNotNull(light, "controlledLight");
}

bool LightIntensityController::IsPulsing(const Level::LevelSection& section) const
{
    return section.pulseConfig.IsLightIntensityPulsing();
}

float LightIntensityController::GetPulsePeriod(const Level::LevelSection& section) const
{
    return section.pulseConfig.lightInensityPulsePeriod;
}

// With an initial intensity of 1 and a pulse of 0.4, a relative pulse of 0 gives 1 and 0.5 gives
// 0.6.
float LightIntensityController::IntensityAt(float relativePulse, const Level::LevelSection& section)
{
    return section.pulseConfig.lightIntensityInitial -
           section.pulseConfig.lightIntensityPulse * PulseShape(relativePulse);
}

void LightIntensityController::UpdateControlledProperty(float relativePulse,
                                                        const Level::LevelSection& section)
{
    controlledLight->SetIntensity(IntensityAt(relativePulse, section));
}

void LightIntensityController::ApplyDefault(const Level::LevelDefinition& level)
{
    controlledLight->SetIntensity(level.lightConfig.defaultIntensity);
}

void LightIntensityController::CaptureTransition(float relativePulse, const Level::LevelSection& section)
{
    // Read from the light, not computed, so the move begins at whatever is showing, be it the
    // default or a half-finished dip.
    lightIntensityAtMoveStart = controlledLight->Intensity();
    targetLightIntensity = IntensityAt(relativePulse, section);
}

void LightIntensityController::ApplyTransition(float ratio)
{
    controlledLight->SetIntensity(lightIntensityAtMoveStart +
                                  (targetLightIntensity - lightIntensityAtMoveStart) * ratio);
}

} // namespace Korvale::Tavrine::Game::Scene::Environment
