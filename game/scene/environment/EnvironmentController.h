#pragma once

// The game scene's scenery, as the game controller drives it: the effects (weather and moving
// layers), the lights and the background with its decorations, initialised once the level is loaded
// and updated once per frame.

#include "engine/scene/Component.h"

namespace Korvale::Tavrine::Game::Scene::Planet
{
class PlanetController;
}

namespace Korvale::Tavrine::Game::Scene::Pulse
{
class SceneryClock;
}

namespace Korvale::Tavrine::Game::Scene::Environment
{

class BackgroundController;
class EffectsController;
class LightController;

class EnvironmentController final : public Engine::Component
{
public:
    // All required at initialisation; they outlive the controller.
    EnvironmentController(EffectsController* effectsController, LightController* lightController,
                          BackgroundController* backgroundController, Pulse::SceneryClock* sceneryClock);

    // Argument-null failure naming planetController.
    void Initialize(Planet::PlanetController* planetController);
    // The effects, the lights, then the background. The game passes true while it runs and behind its
    // finish screens, so the scenery keeps moving there: once the game has ended its pulses follow the
    // scenery's own clock.
    void PerformUpdate(bool isRunning);
    bool Initialized() const { return planetController != nullptr; }

private:
    EffectsController* effectsController;
    LightController* lightController;
    BackgroundController* backgroundController;
    Pulse::SceneryClock* sceneryClock;
    Planet::PlanetController* planetController = nullptr;
};

} // namespace Korvale::Tavrine::Game::Scene::Environment
