#pragma once

// Drives the scene's light with the music: the ambient colour, the light's colour, direction and
// intensity, each by its own pulse controller on the light's scene object.

#include "engine/scene/Component.h"

namespace Korvale::Tavrine::Game::General
{
class LoadedGame;
}

namespace Korvale::Tavrine::Game::Scene::Pulse
{
class SceneryClock;
}

namespace Korvale::Tavrine::Game::Scene::Environment
{

class AmbientLightController;
class LightColorController;
class LightDirectionController;
class LightIntensityController;

class LightController final : public Engine::Component
{
public:
    // Finds the four controllers on its object (a missing one is an invalid operation) and sets the
    // level's default light.
    // With `sceneryClock` the lights go on pulsing past the level's end.
    void Initialize(const General::LoadedGame& playedGame, const Pulse::SceneryClock* sceneryClock = nullptr);
    // Lights change only while the game runs.
    void PerformUpdate(bool isRunning);

private:
    template <class T> T& Find() const;

    AmbientLightController* ambientLightController = nullptr;
    LightColorController* colorController = nullptr;
    LightDirectionController* rotationController = nullptr;
    LightIntensityController* intensityController = nullptr;
};

} // namespace Korvale::Tavrine::Game::Scene::Environment
