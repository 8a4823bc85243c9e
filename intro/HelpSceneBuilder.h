#pragma once

// "HelpScene", the screen before the first game in a harder mode: a full-screen backdrop, one
// panel for each of Strict, Blind and Perfect with the mode's name, its drawing and what it asks of
// the player, the start button, and the controller, with its tuning values from "scenes/HelpScene".

namespace Korvale::Engine
{
class Scene;
}

namespace Korvale::Tavrine::Common
{
class Services;
}

namespace Korvale::Tavrine::TutorialIntro
{

class HelpSceneBuilder
{
public:
    static constexpr const char* SCENE_NAME = "HelpScene";
    static constexpr const char* TUNING_PATH = "scenes/HelpScene";

    HelpSceneBuilder() = delete;

    // The services must outlive the scene.
    static void Build(Engine::Scene& scene, Common::Services& services);
};

} // namespace Korvale::Tavrine::TutorialIntro
