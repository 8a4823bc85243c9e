#include "common/GameScenes.h"

#include "common/BlankSceneBuilder.h"
#include "engine/scene/SceneManager.h"

namespace Korvale::Tavrine::Common
{

void RegisterGameScenes(Engine::SceneManager& scenes)
{
    scenes.RegisterScene(BlankSceneBuilder::SCENE_NAME, BlankSceneBuilder::Build);
}

} // namespace Korvale::Tavrine::Common
