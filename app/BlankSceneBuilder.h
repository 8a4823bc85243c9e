#pragma once

// "BlankScene": a camera and its clear colour, nothing else. The launcher opens it until the game's
// loading scene exists, and checks use it to run the frame loop with as little as possible.

namespace Korvale::Engine
{
class Scene;
}

namespace Korvale::Tavrine::App
{

class BlankSceneBuilder
{
public:
    static constexpr const char* SCENE_NAME = "BlankScene";
    static constexpr const char* TUNING_PATH = "scenes/BlankScene";

    static void Build(Engine::Scene& scene);
};

} // namespace Korvale::Tavrine::App
