#pragma once

// The game scene's moving scenery as its builder assembles it: the textures and materials of the
// moving layers, the weather effects levels may name ("Rain", "Snow"), the moving layers, the gizmos'
// torches and the rings under the player's fingers, with their tuning values from the scene's
// "scenery" group.

#include "engine/scene/SceneTemplate.h"
#include "game/scene/gizmo/TorchController.h"
#include "game/scene/touch/TouchCircleParticleSystemController.h"
#include "game/scene/touch/TouchEffectsController.h"
#include "library/scene/effects/WeatherParticleSystemController.h"

#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <vector>

namespace Korvale::Engine
{
class Camera;
class Material;
class Scene;
class SceneObject;
class Texture;
} // namespace Korvale::Engine

namespace Korvale::Tavrine::Game::Scene::Environment
{
class EffectsController;
class EnvironmentMaterials;
} // namespace Korvale::Tavrine::Game::Scene::Environment

namespace Korvale::Tavrine::Game::Scene
{

class GameSceneScenery
{
public:
    static constexpr const char* RAIN = "Rain";
    static constexpr const char* SNOW = "Snow";
    static constexpr const char* MATERIAL_CLOUDS = "Materials/Environment/Clouds";
    static constexpr const char* MATERIAL_STARS = "Materials/Environment/Stars";
    static constexpr int TEXTURE_SIZE = 256;
    static constexpr int STARS_COUNT = 90;

    struct Weather
    {
        Library::Scene::Effects::WeatherParticleSystemController::Settings settings;
        Library::Scene::Effects::WeatherParticleSystemController::Look look;
    };

    struct Tuning
    {
        Gizmo::TorchController::Settings torch;
        Touch::TouchEffectsController::Settings touch;
        Touch::TouchCircleParticleSystemController::Settings touchEmitter;
        // The ring's diameter in world units when it appears, and how long it grows and fades.
        float touchRingSize = 1.2F;
        float touchRingLifetime = 0.45F;
        Weather rain;
        Weather snow;
    };

    // Reads the "scenery" group; its failures name the value, as the other groups' do.
    static Tuning ReadTuning(const nlohmann::json& document);

    // Makes the layers' textures (kept in `textures` for the scene's life) and adds their materials.
    static void AddMaterials(Environment::EnvironmentMaterials& materials,
                             std::vector<std::shared_ptr<const Engine::Texture>>& textures);
    static Engine::SceneTemplate TorchTemplate(const Tuning& tuning);
    // The effects controller on `environmentObject`, its moving layers under a child of it.
    static Environment::EffectsController&
    BuildEffects(Engine::SceneObject& environmentObject, Engine::Camera& camera, const Tuning& tuning,
                 const Environment::EnvironmentMaterials& materials,
                 const std::shared_ptr<Engine::Material>& flakeMaterial);
    static Touch::TouchEffectsController& BuildTouchEffects(Engine::Scene& scene, Engine::Camera& camera,
                                                            const Tuning& tuning);
};

} // namespace Korvale::Tavrine::Game::Scene
