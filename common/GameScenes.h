#pragma once

// The game's scenes by name, registered with the engine's scene manager at start-up.

#include "common/GameSceneBuilder.h"

#include <memory>

namespace Korvale::Engine
{
struct EngineContext;
class SceneManager;
} // namespace Korvale::Engine

namespace Korvale::Tavrine::Common
{

class GameSceneServices;

// The scene a plain start opens.
inline constexpr const char* FIRST_SCENE_NAME = "BlankScene";

// The scenes that need none of the application's services.
void RegisterGameScenes(Engine::SceneManager& scenes);
// Every scene, "GameScene" among them, with the services they work with; the services must outlive
// the scenes (close the open scene before letting them go). The game's messages are discarded, as a
// shipped game does, unless `verboseLogging` sends them to standard error.
std::unique_ptr<GameSceneServices> RegisterGameScenes(Engine::SceneManager& scenes,
                                                      Engine::EngineContext& context,
                                                      GameSceneBuilder::Options options = {},
                                                      bool verboseLogging = false);

} // namespace Korvale::Tavrine::Common
