/*
 * Supplies the colour for a light pulse: ColorAt turns a position in the pulse into a colour,
 * which is either set on the light at once or stored as the target of a transition.
 * CaptureTransition must run before ApplyTransition, which blends between the two colours stored
 * there.
 */
#include "game/scene/environment/LightColorController.h"

#include "engine/render/Light.h"
#include "game/level/LevelDefinition.h"
#include "game/level/LevelSection.h"
#include "library/utils/ExceptionUtils.h"

namespace Korvale::Tavrine::Game::Scene::Environment
{

LightColorController::LightColorController(Engine::Light* light, bool isPulsing)
    : LightPulseController(isPulsing)
    , controlledLight(light)
{
    Library::Utils::ExceptionUtils::AssertArgumentNotNull(light, "controlledLight");
}

bool LightColorController::IsPulsing(const Level::LevelSection& section) const
{
    return section.pulseConfig.IsLightColorPulsing();
}

float LightColorController::GetPulsePeriod(const Level::LevelSection& section) const
{
    return section.pulseConfig.lightColorPulsePeriod;
}

Engine::Color LightColorController::ColorAt(float relativePulse, const Level::LevelSection& section)
{
    // The pulse shape is the weight of the low colour: 0 gives lightColorHigh and 1 gives
    // lightColorLow.
    return Blend(section.pulseConfig.lightColorHigh, section.pulseConfig.lightColorLow,
                 PulseShape(relativePulse));
}

void LightColorController::UpdateControlledProperty(float relativePulse, const Level::LevelSection& section)
{
    controlledLight->SetColor(ColorAt(relativePulse, section));
}

void LightColorController::ApplyDefault(const Level::LevelDefinition& level)
{
    controlledLight->SetColor(level.lightConfig.defaultColor);
}

void LightColorController::CaptureTransition(float relativePulse, const Level::LevelSection& section)
{
    // Starts from the colour the light has now, so a transition begun in the middle of another
    // goes on without a jump. The target stays fixed until the next capture.
    lightColorAtMoveStart = controlledLight->LightColor();
    targetLightColor = ColorAt(relativePulse, section);
}

void LightColorController::ApplyTransition(float ratio)
{
    controlledLight->SetColor(Blend(lightColorAtMoveStart, targetLightColor, ratio));
}

} // namespace Korvale::Tavrine::Game::Scene::Environment
