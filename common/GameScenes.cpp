#include "common/GameScenes.h"

#include "common/BlankSceneBuilder.h"
#include "common/RenderCheckSceneBuilder.h"
#include "engine/scene/SceneManager.h"

namespace Korvale::Tavrine::Common
{

void RegisterGameScenes(Engine::SceneManager& scenes)
{
    scenes.RegisterScene(BlankSceneBuilder::SCENE_NAME, BlankSceneBuilder::Build);
    scenes.RegisterScene(RenderCheckSceneBuilder::SCENE_NAME, RenderCheckSceneBuilder::Build);
}

} // namespace Korvale::Tavrine::Common
