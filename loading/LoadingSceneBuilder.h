#pragma once

// "LoadingScene", the scene a plain start opens: the background, the two loading screens (the game's
// title; then the title with a loading message in the player's language) and the controller that
// brings the services up, with its tuning values from "scenes/LoadingScene".

namespace Korvale::Engine
{
class Scene;
}

namespace Korvale::Tavrine::Common
{
class Services;
}

namespace Korvale::Tavrine::Loading
{

class LoadingSceneBuilder
{
public:
    static constexpr const char* SCENE_NAME = "LoadingScene";
    static constexpr const char* TUNING_PATH = "scenes/LoadingScene";

    LoadingSceneBuilder() = delete;

    // The services must outlive the scene.
    static void Build(Engine::Scene& scene, Common::Services& services);
};

} // namespace Korvale::Tavrine::Loading
