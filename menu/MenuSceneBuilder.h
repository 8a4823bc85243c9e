#pragma once

// "MenuScene": the main menu, the level selection with its cards, the overlay with the settings and
// exit dialogs, the room kept for the banner ad, the menu's music and environment, and the menu
// controller that drives them all, with every tuning value read from "scenes/MenuScene".

#include <functional>

namespace Korvale::Engine
{
class Scene;
class SceneObject;
} // namespace Korvale::Engine

namespace Korvale::Library::Ads
{
class IAdsManager;
}

namespace Korvale::Tavrine::Common
{
class Services;
}

namespace Korvale::Tavrine::Menu::Audio
{
class IMenuAudioManager;
}

namespace Korvale::Tavrine::Menu
{

class MenuSceneBuilder
{
public:
    static constexpr const char* SCENE_NAME = "MenuScene";

    // Makes the menu's music manager as a component of the given object.
    using AudioFactory = std::function<Audio::IMenuAudioManager&(Engine::SceneObject& audioObject)>;

    struct Options
    {
        // Required; outlives the scene.
        Common::Services* services = nullptr;
        // None: the menu audio manager with its tuning values from "scenes/MenuAudio".
        AudioFactory audioManager;
        // None: the services' ads manager.
        Library::Ads::IAdsManager* adsManager = nullptr;
    };

    MenuSceneBuilder() = delete;

    // The services' start-up is checked (or completed, in development mode) first. A
    // std::runtime_error names missing or invalid tuning values.
    static void Build(Engine::Scene& scene, const Options& options);
};

} // namespace Korvale::Tavrine::Menu
