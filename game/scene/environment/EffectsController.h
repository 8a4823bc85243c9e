#pragma once

// The scenery's effects: the level's weather particle effects, made from the scene's templates by the
// names the level gives, and its moving layers; each section gives them its colours and density.

#include "engine/scene/Component.h"
#include "engine/scene/SceneTemplate.h"
#include "library/utils/Event.h"

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace Korvale::Engine
{
class Camera;
}

namespace Korvale::Library::Scene::Effects
{
class ParticleSystemController;
}

namespace Korvale::Tavrine::Game::General
{
class LoadedGame;
}

namespace Korvale::Tavrine::Game::Scene::Environment
{

class MovingLayersController;

class EffectsController final : public Engine::Component
{
public:
    // The scene's particle effects by the names levels use.
    using Templates = std::map<std::string, Engine::SceneTemplate, std::less<>>;

    // The camera and the layers outlive the controller.
    EffectsController(Engine::Camera* sceneCamera, MovingLayersController* movingLayersController,
                      Templates particleEffectTemplates);
    ~EffectsController() override;

    // Makes the level's effects; a name no template has is an invalid operation "Unable to find
    // particle effect '{name}'.".
    void Initialize(General::LoadedGame& playedGame);
    void PerformUpdate(bool isRunning);

    const std::vector<Library::Scene::Effects::ParticleSystemController*>& ParticleEffects() const
    {
        return particleEffects;
    }

private:
    void HandleActiveSectionChanged(int oldSection, int newSection);

    Engine::Camera* sceneCamera;
    MovingLayersController* movingLayersController;
    Templates templates;
    General::LoadedGame* playedGame = nullptr;
    Library::Utils::Event<int, int>::Token sectionToken = 0;
    std::vector<Library::Scene::Effects::ParticleSystemController*> particleEffects;
};

} // namespace Korvale::Tavrine::Game::Scene::Environment
