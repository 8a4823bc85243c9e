/*
 * Runs the shared part of a light property's pulse: a provider built with this object as its
 * callback supplies the timing, and the derived class's hooks turn it into a value. Until
 * Initialize has run, updating the pulse does nothing.
 */
#include "game/scene/environment/LightPulseController.h"

#include "game/general/LoadedGame.h"
#include "game/level/ActivePartDescription.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace Korvale::Tavrine::Game::Scene::Environment
{

LightPulseController::LightPulseController(bool pulsing)
    : isPulsing(pulsing)
{
}

void LightPulseController::Initialize(const General::LoadedGame& playedGame,
                                      const Pulse::SceneryClock* sceneryClock)
{
    // Done for a controller that does not pulse too, since this is where its property gets its
    // value.
    ApplyDefault(*playedGame.LevelDefinition());
    pulseProvider = std::make_unique<Pulse::PulseProvider>(this, playedGame, sceneryClock);
}

void LightPulseController::UpdateLightPulse()
{
    if (isPulsing && pulseProvider)
    {
        pulseProvider->PerformUpdate();
    }
}

void LightPulseController::UpdatePulseTransition(const Level::ActivePartDescription& currentPart)
{
    // A part without length counts as complete, which also avoids a division by zero; 0.5 s into a
    // 2 s part gives 0.25.
    const float ratio = currentPart.duration > 0.0F ? currentPart.timeProgress / currentPart.duration : 1.0F;
    ApplyTransition(std::clamp(ratio, 0.0F, 1.0F));
}

void LightPulseController::StartPulseTransition(float relativePulse, const Level::LevelSection& section,
                                                const Level::ActivePartDescription& currentPart)
{
    // The capture must come first: ApplyTransition would otherwise blend between the ends of an
    // earlier transition.
    CaptureTransition(relativePulse, section);
    UpdatePulseTransition(currentPart);
}

float LightPulseController::PulseShape(float relativePulse)
{
    return std::sin(std::numbers::pi_v<float> * relativePulse);
}

Engine::Color LightPulseController::Blend(Engine::Color from, Engine::Color to, float ratio)
{
    return {from.r + (to.r - from.r) * ratio, from.g + (to.g - from.g) * ratio,
            from.b + (to.b - from.b) * ratio, from.a + (to.a - from.a) * ratio};
}

} // namespace Korvale::Tavrine::Game::Scene::Environment
