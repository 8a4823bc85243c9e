#pragma once

// The game's scenes by name, registered with the engine's scene manager at start-up.

#include "game/scene/GameSceneBuilder.h"

namespace Korvale::Engine
{
class SceneManager;
class VideoModuleLoader;
} // namespace Korvale::Engine

namespace Korvale::Tavrine::Common
{
class Services;
}

namespace Korvale::Tavrine::App
{

// The scene a plain start opens: the loading screen, which brings up the services and then the menu.
inline constexpr const char* FIRST_SCENE_NAME = "LoadingScene";

// How the screen before the tutorial plays its video.
struct IntroOptions
{
    // None: no videos; the intro screen offers only its continue button. It must outlive the scenes.
    Engine::VideoModuleLoader* videoModule = nullptr;
    // For runs whose time does not follow the wall clock.
    bool waitForDecoder = false;
};

// The scenes that need none of the application's services.
void RegisterGameScenes(Engine::SceneManager& scenes);
// Every scene, with the services they work with; the services must outlive the scenes (close the open
// scene before letting them go).
void RegisterGameScenes(Engine::SceneManager& scenes, Common::Services& services,
                        Game::Scene::GameSceneBuilder::Options options = {}, IntroOptions intro = {});

} // namespace Korvale::Tavrine::App
