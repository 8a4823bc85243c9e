#pragma once

// The ring around the planet that breathes with the music: it makes the visualizer the level names
// from the scene's templates, hands it the spectrum provider of its own scene object, the planet and
// the scene's camera, and passes the game controller's update on to it every frame, running or not.

#include "engine/scene/Component.h"
#include "engine/scene/SceneTemplate.h"

#include <vector>

namespace Korvale::Engine
{
class Camera;
}

namespace Korvale::Tavrine::Game::Scene::Planet
{
class PlanetController;
}

namespace Korvale::Tavrine::Game::Scene::Audio::Visual
{

class AudioVisualizer;

class AudioVisualController final : public Engine::Component
{
public:
    // `templates` are the visualizers a level may name, each making an AudioVisualizer on its root.
    AudioVisualController(Engine::Camera* sceneCamera, std::vector<Engine::SceneTemplate> templates);

    // After the spectrum provider is initialised: a template the scene does not have is an invalid
    // operation "Unable to find audio visual template '{name}'.".
    void Initialize(Planet::PlanetController* planetController);
    void PerformUpdate(bool isRunning);

    AudioVisualizer* Visualizer() const { return audioVisualizer; }

private:
    Engine::Camera* sceneCamera;
    std::vector<Engine::SceneTemplate> templates;
    AudioVisualizer* audioVisualizer = nullptr;
};

} // namespace Korvale::Tavrine::Game::Scene::Audio::Visual
