#include "common/GameScenes.h"

#include "common/BlankSceneBuilder.h"
#include "common/GameSceneBuilder.h"
#include "common/GameSceneServices.h"
#include "common/RenderCheckSceneBuilder.h"
#include "engine/scene/SceneManager.h"

namespace Korvale::Tavrine::Common
{

void RegisterGameScenes(Engine::SceneManager& scenes)
{
    scenes.RegisterScene(BlankSceneBuilder::SCENE_NAME, BlankSceneBuilder::Build);
    scenes.RegisterScene(RenderCheckSceneBuilder::SCENE_NAME, RenderCheckSceneBuilder::Build);
}

std::unique_ptr<GameSceneServices> RegisterGameScenes(Engine::SceneManager& scenes,
                                                      Engine::EngineContext& context,
                                                      GameSceneBuilder::Options options)
{
    RegisterGameScenes(scenes);
    auto services = std::make_unique<GameSceneServices>(context);
    options.services = services.get();
    scenes.RegisterScene(GameSceneBuilder::SCENE_NAME,
                         [options](Engine::Scene& scene) { GameSceneBuilder::Build(scene, options); });
    return services;
}

} // namespace Korvale::Tavrine::Common
