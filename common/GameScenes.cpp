/*
 * Hands the scene manager build functions under the scenes' names, the longer overload calling the
 * shorter one first and then creating the services that the game scene's builder is bound to.
 */
#include "common/GameScenes.h"

#include "common/BlankSceneBuilder.h"
#include "common/GameSceneBuilder.h"
#include "common/GameSceneServices.h"
#include "common/RenderCheckSceneBuilder.h"
#include "engine/scene/SceneManager.h"
#include "library/logging/EnabledLogger.h"

namespace Korvale::Tavrine::Common
{

void RegisterGameScenes(Engine::SceneManager& scenes)
{
    scenes.RegisterScene(BlankSceneBuilder::SCENE_NAME, BlankSceneBuilder::Build);
    scenes.RegisterScene(RenderCheckSceneBuilder::SCENE_NAME, RenderCheckSceneBuilder::Build);
}

std::unique_ptr<GameSceneServices> RegisterGameScenes(Engine::SceneManager& scenes,
                                                      Engine::EngineContext& context,
                                                      GameSceneBuilder::Options options, bool verboseLogging)
{
    RegisterGameScenes(scenes);
    auto services = std::make_unique<GameSceneServices>(
        context, std::nullopt, nullptr,
        verboseLogging ? std::make_unique<Library::Logging::EnabledLogger>() : nullptr);
    // Set before the lambda below copies `options`: a pointer assigned later would not reach the
    // registered copy. It carries no ownership, which leaves with the return value.
    options.services = services.get();
    scenes.RegisterScene(GameSceneBuilder::SCENE_NAME,
                         [options](Engine::Scene& scene) { GameSceneBuilder::Build(scene, options); });
    return services;
}

} // namespace Korvale::Tavrine::Common
