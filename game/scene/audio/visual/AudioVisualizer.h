#pragma once

// Base of the visualizers drawn around the planet: it keeps what they read (the spectrum provider,
// the planet and the scene's camera) and fits itself to the planet's outline on screen, again
// whenever the camera has moved, so that in its own space the outline is a circle of the planet's
// radius.

#include "engine/core/Vector.h"
#include "engine/scene/Component.h"

namespace Korvale::Engine
{
class Camera;
}

namespace Korvale::Library::Scene::Audio
{
class AudioSpectrumProvider;
}

namespace Korvale::Tavrine::Game::Scene::Planet
{
class PlanetController;
}

namespace Korvale::Tavrine::Game::Scene::Audio::Visual
{

class AudioVisualizer : public Engine::Component
{
public:
    static constexpr const char* INVALID_CONSTELLATION_MESSAGE = "Invalid camera / planet constellation.";

    // Argument-null failures naming "sceneCamera", "audioSpectrumProvider" and "planetController".
    virtual void Initialize(Library::Scene::Audio::AudioSpectrumProvider* audioSpectrumProvider,
                            Planet::PlanetController* planetController, Engine::Camera* sceneCamera);
    virtual void PerformUpdate(bool isRunning) = 0;

protected:
    // Re-fits when the camera stands elsewhere than at the last fit; true when it did.
    bool FitIfCameraMoved();
    // Puts the visualizer in the plane through the planet facing the camera, scaled so that the
    // planet's outline as seen from the camera is a circle of the planet's radius; an invalid
    // operation when the camera cannot see the planet whole.
    void ScaleToFitPlanetOnScreen();

    Engine::Camera* sceneCamera = nullptr;
    Library::Scene::Audio::AudioSpectrumProvider* audioSpectrumProvider = nullptr;
    Planet::PlanetController* planetController = nullptr;

private:
    // Where no camera stands, so that the first check always fits.
    Engine::Vector3 lastCameraPosition{0, 0, 1000};
};

} // namespace Korvale::Tavrine::Game::Scene::Audio::Visual
