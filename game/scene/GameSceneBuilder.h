#pragma once

// "GameScene": the level being played. Builds the camera with its controller, the light, the planet
// (crust, staves and note pools, pulse providers), the two gizmos with their glows and sparks, the
// game audio manager and its section loader, the diamonds and their emitters, the screens above the play
// field, the in-game tutorial's layer, and the game controller that drives them all, with every tuning
// value read from "scenes/GameScene".

#include "game/scene/game/GameController.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

namespace Korvale::Engine
{
class Scene;
}

namespace Korvale::Tavrine::Game::Scene::Game
{
class IGameScreens;
}

namespace Korvale::Tavrine::Common
{
class Services;
}

namespace Korvale::Tavrine::Game::Scene
{

class GameSceneBuilder
{
public:
    static constexpr const char* SCENE_NAME = "GameScene";
    static constexpr const char* TUNING_PATH = "scenes/GameScene";
    // The materials a level may name for its background and its decorations.
    static constexpr const char* MATERIAL_BACKGROUND_SOLID = "Materials/Environment/BackgroundSolid";
    static constexpr const char* MATERIAL_DECORATION = "Materials/Environment/Decoration";
    static constexpr const char* MATERIAL_DECORATION_GLOW = "Materials/Environment/DecorationGlow";
    // ... for the planet's crust and the gizmos.
    static constexpr const char* MATERIAL_PLANET_SURFACE = "Materials/Environment/PlanetSurface";
    static constexpr const char* MATERIAL_GIZMO = "Materials/Environment/Gizmo";

    // Builds other screens above the play field than the game's own HUD and menus (tests record
    // what the game does to them); they live on objects of the scene.
    using ScreensFactory = std::function<Game::IGameScreens&(Engine::Scene& scene)>;

    struct Options
    {
        // Required; outlives the scene.
        Common::Services* services = nullptr;
        // None: the game's HUD and menus.
        ScreensFactory screens;
        Game::GameController::ControlsFactory additionalControls;
        // The seed of the scene's random numbers (when diamonds show); none: one from the clock.
        std::optional<std::uint64_t> seed;
    };

    GameSceneBuilder() = delete;

    static void Build(Engine::Scene& scene, const Options& options);
};

} // namespace Korvale::Tavrine::Game::Scene
