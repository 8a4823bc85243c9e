/*
 * Turns a pulse position within a section into an ambient colour and writes it to the render
 * settings. Pulsing and period come from the section's own pulse settings, while a level default
 * covers the rest. A move to another colour takes two steps: CaptureTransition records both ends,
 * then ApplyTransition blends between them by ratio.
 */
#include "game/scene/environment/AmbientLightController.h"

#include "engine/render/RenderSettings.h"
#include "game/level/LevelDefinition.h"
#include "game/level/LevelSection.h"
#include "library/utils/ExceptionUtils.h"

namespace Korvale::Tavrine::Game::Scene::Environment
{

AmbientLightController::AmbientLightController(Engine::RenderSettings* settings, bool isPulsing)
    : LightPulseController(isPulsing)
    , renderSettings(settings)
{
    Library::Utils::ExceptionUtils::AssertArgumentNotNull(settings, "renderSettings");
}

bool AmbientLightController::IsPulsing(const Level::LevelSection& section) const
{
    return section.pulseConfig.IsAmbientLightColorPulsing();
}

float AmbientLightController::GetPulsePeriod(const Level::LevelSection& section) const
{
    return section.pulseConfig.ambientLightColorPulsePeriod;
}

Engine::Color AmbientLightController::ColorAt(float relativePulse, const Level::LevelSection& section)
{
    return Blend(section.pulseConfig.ambientLightColorHigh, section.pulseConfig.ambientLightColorLow,
                 PulseShape(relativePulse));
}

void AmbientLightController::UpdateControlledProperty(float relativePulse, const Level::LevelSection& section)
{
    renderSettings->SetAmbientColor(ColorAt(relativePulse, section));
}

void AmbientLightController::ApplyDefault(const Level::LevelDefinition& level)
{
    renderSettings->SetAmbientColor(level.lightConfig.defaultAmbientColor);
}

void AmbientLightController::CaptureTransition(float relativePulse, const Level::LevelSection& section)
{
    // Reading the start back from the render settings lets a move begin at the colour now showing,
    // even in mid-pulse, without a jump.
    lightColorAtMoveStart = renderSettings->AmbientColor();
    // The target is fixed for the given pulse position; ApplyTransition doesn't recompute it as
    // the pulse goes on.
    targetLightColor = ColorAt(relativePulse, section);
}

void AmbientLightController::ApplyTransition(float ratio)
{
    renderSettings->SetAmbientColor(Blend(lightColorAtMoveStart, targetLightColor, ratio));
}

} // namespace Korvale::Tavrine::Game::Scene::Environment
