#pragma once

// The level's moving layers: created from the level's settings when the first section begins, and
// given each section's look as it begins.

#include "engine/scene/Component.h"
#include "engine/scene/SceneTemplate.h"
#include "library/utils/Event.h"

#include <vector>

namespace Korvale::Engine
{
class Camera;
}

namespace Korvale::Tavrine::Game::General
{
class LoadedGame;
}

namespace Korvale::Tavrine::Game::Scene::Environment
{

class EnvironmentMaterials;
class MovingLayerController;

class MovingLayersController final : public Engine::Component
{
public:
    // Each copy of `movingLayerTemplate` holds a drawable and a MovingLayerController; `materials`
    // outlives the controller.
    MovingLayersController(Engine::SceneTemplate movingLayerTemplate, const EnvironmentMaterials* materials);
    ~MovingLayersController() override;

    // Argument-null failure naming sceneCamera.
    void Initialize(Engine::Camera* sceneCamera, General::LoadedGame& playedGame);
    void PerformUpdate(bool isRunning);

    const std::vector<MovingLayerController*>& Layers() const { return layers; }

private:
    void HandleActiveSectionChanged(int oldSection, int newSection);

    Engine::SceneTemplate movingLayerTemplate;
    const EnvironmentMaterials* materials;
    Engine::Camera* sceneCamera = nullptr;
    General::LoadedGame* playedGame = nullptr;
    Library::Utils::Event<int, int>::Token sectionToken = 0;
    std::vector<MovingLayerController*> layers;
};

} // namespace Korvale::Tavrine::Game::Scene::Environment
