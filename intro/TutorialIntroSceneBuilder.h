#pragma once

// "TutorialIntroScene", the screen before the tutorial level: the intro video on a plain background
// with a continue button and its label, the source the video's sound plays on, and the controller,
// with its tuning values from "scenes/TutorialIntroScene".

namespace Korvale::Engine
{
class Scene;
class VideoModuleLoader;
} // namespace Korvale::Engine

namespace Korvale::Tavrine::Common
{
class Services;
}

namespace Korvale::Tavrine::TutorialIntro
{

class IVideoRenderTextureFactory;

class TutorialIntroSceneBuilder
{
public:
    static constexpr const char* SCENE_NAME = "TutorialIntroScene";
    static constexpr const char* TUNING_PATH = "scenes/TutorialIntroScene";

    struct Options
    {
        Common::Services* services = nullptr;
        // None: this build plays no videos, and the screen offers only its continue button.
        Engine::VideoModuleLoader* videoModule = nullptr;
        // None: the game's own textures.
        IVideoRenderTextureFactory* renderTextures = nullptr;
        // For runs whose time does not follow the wall clock.
        bool waitForDecoder = false;
    };

    TutorialIntroSceneBuilder() = delete;

    // The services, the module and the factory must outlive the scene.
    static void Build(Engine::Scene& scene, const Options& options);
};

} // namespace Korvale::Tavrine::TutorialIntro
