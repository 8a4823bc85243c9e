/*
 * Looks up, by the name in the played level's config, the template to make the visualizer from,
 * instantiates it on the controller's own scene object and keeps the visualizer found there.
 * Initialize has to run before frames have an effect; after that, each update goes straight
 * through to the visualizer.
 */
#include "game/scene/audio/visual/AudioVisualController.h"

#include "engine/scene/SceneObject.h"
#include "game/general/LoadedGame.h"
#include "game/level/AudioVisualBaseConfig.h"
#include "game/level/LevelDefinition.h"
#include "game/scene/audio/visual/AudioVisualizer.h"
#include "game/scene/planet/PlanetController.h"
#include "library/scene/audio/AudioSpectrumProvider.h"
#include "library/utils/ExceptionUtils.h"
#include "library/utils/Exceptions.h"

#include <algorithm>

namespace Korvale::Tavrine::Game::Scene::Audio::Visual
{

AudioVisualController::AudioVisualController(Engine::Camera* sceneCamera,
                                             std::vector<Engine::SceneTemplate> templates)
    : sceneCamera(sceneCamera)
    , templates(std::move(templates))
{
}

void AudioVisualController::Initialize(Planet::PlanetController* planet)
{
    Library::Utils::ExceptionUtils::AssertArgumentNotNull(planet, "planetController");
    // Not checked here: the visualizer's Initialize below rejects a null provider.
    auto* provider = Owner().GetComponent<Library::Scene::Audio::AudioSpectrumProvider>();
    const std::string& name = planet->PlayedGame().LevelDefinition()->audioVisConfig->audioVisualTemplate;
    // The match is exact and case-sensitive, and the first template of that name wins.
    const auto found =
        std::find_if(templates.begin(), templates.end(),
                     [&name](const Engine::SceneTemplate& entry) { return entry.Name() == name; });
    if (found == templates.end())
    {
        throw Library::Utils::InvalidOperationException("Unable to find audio visual template '" + name +
                                                        "'.");
    }
    Engine::SceneObject& visualizerObject = found->Instantiate(Owner());
    audioVisualizer = visualizerObject.GetComponent<AudioVisualizer>();
    // A template whose root carries no AudioVisualizer ends here, before anything is called on it.
    Library::Utils::ExceptionUtils::AssertArgumentNotNull(audioVisualizer, "audioVisualizer");
    audioVisualizer->Initialize(provider, planet, sceneCamera);
}

void AudioVisualController::PerformUpdate(bool isRunning)
{
    // Still null until Initialize has made a visualizer, so earlier updates do nothing.
    if (audioVisualizer != nullptr)
    {
        audioVisualizer->PerformUpdate(isRunning);
    }
}

} // namespace Korvale::Tavrine::Game::Scene::Audio::Visual
