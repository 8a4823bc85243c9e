/*
 * Turns the "scenery" tuning values into materials, templates and components. ReadTuning reads the
 * numbers into one Tuning, and the other functions build from it without reading the document
 * again. AddMaterials comes before BuildEffects, because the layer template looks up the cloud
 * material that AddMaterials registers. The torch and layer templates own what they need through
 * captured shared pointers and copies, so they can run after the function that made them has
 * returned. Components belong to their scene objects, and callers get plain references to them.
 */
#include "game/scene/GameSceneScenery.h"

#include "common/SceneTuningGroup.h"
#include "engine/render/AnimationCurve.h"
#include "engine/render/Camera.h"
#include "engine/render/Gradient.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Texture.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "game/scene/environment/EffectsController.h"
#include "game/scene/environment/EnvironmentMaterials.h"
#include "game/scene/environment/MovingLayerController.h"
#include "game/scene/environment/MovingLayersController.h"
#include "game/scene/environment/SceneryTextures.h"
#include "library/scene/effects/RainParticleSystemController.h"
#include "library/scene/effects/SnowParticleSystemController.h"

#include <nlohmann/json.hpp>

namespace Korvale::Tavrine::Game::Scene
{
namespace
{

using Common::SceneTuningGroup;

// Constants rather than values from the clock, so the texture generators get the same input on
// every run.
constexpr std::uint32_t CLOUDS_SEED = 0x5EEDC10DU;
constexpr std::uint32_t STARS_SEED = 0x57A125U;

// Reads the rain and the snow group alike, so both take the same keys and ranges. The list given
// to Known repeats the names read below it; keep the two in step when a value is added or renamed.
GameSceneScenery::Weather ReadWeather(const SceneTuningGroup& group)
{
    group.Known({"minEmissionRate", "maxEmissionRate", "distanceFromCamera", "heightCoef", "widthCoef",
                 "startSpeed", "startLifetime", "startSize", "maxParticles"});
    GameSceneScenery::Weather weather;
    weather.settings.minEmissionRate = group.Float("minEmissionRate", 0, 1000);
    // The minimum just read is the lower bound here, so it has to be read first: a minimum of 200
    // leaves 200 to 1000 for the maximum.
    weather.settings.maxEmissionRate = group.Float("maxEmissionRate", weather.settings.minEmissionRate, 1000);
    weather.settings.distanceFromCamera = group.Float("distanceFromCamera", 0.5F, 1000);
    weather.settings.heightCoef = group.Float("heightCoef", 0, 10);
    weather.settings.widthCoef = group.Float("widthCoef", 0, 10);
    weather.look.startSpeed = group.Float("startSpeed", 0, 1000);
    weather.look.startLifetime = group.Float("startLifetime", 0.01F, 100);
    weather.look.startSize = group.Float("startSize", 0.001F, 10);
    // The lower bound of 1 matters to the cast as well, since a negative count would wrap to a
    // huge unsigned one.
    weather.look.maxParticles = static_cast<std::size_t>(group.Int("maxParticles", 1, 4096));
    return weather;
}

// Makes an unlit background material for one layer texture. The material is given only the
// texture's address, so the caller has to keep the texture alive as long as the material is used.
std::shared_ptr<Engine::Material> LayerMaterial(const char* name, Engine::BlendMode blend,
                                                const Engine::Texture& texture)
{
    auto material = std::make_shared<Engine::Material>(name, "Unlit", Engine::Material::QUEUE_BACKGROUND);
    material->SetBlend(blend);
    // Without depth writes, the transparent parts of a layer's quad cannot hide what is drawn
    // after it.
    material->SetDepthWrite(false);
    material->Properties().SetTexture("_MainTex", &texture);
    return material;
}

} // namespace

// Reads each subgroup with its own key list and ranges, and returns the values by value, so the
// result does not depend on the document afterwards.
GameSceneScenery::Tuning GameSceneScenery::ReadTuning(const nlohmann::json& document)
{
    const SceneTuningGroup scenery(document, "scenery");
    scenery.Known({"torch", "touch", "rain", "snow"});
    Tuning tuning;
    const SceneTuningGroup torch = scenery.Group("torch");
    torch.Known({"angleChangeDuration", "depth", "reachInRadii"});
    tuning.torch.angleChangeDuration = torch.Float("angleChangeDuration", 0, 10);
    tuning.torch.depth = torch.Float("depth", -10, 10);
    // The beam's full length is the upper bound, so the fraction that TorchTemplate computes from
    // this value stays at or below 1.
    tuning.torch.reachInRadii = torch.Float("reachInRadii", 1, Gizmo::TorchController::LENGTH_IN_RADII);
    const SceneTuningGroup touch = scenery.Group("touch");
    touch.Known({"minEmitPeriod", "circleVerticesCount", "circleWidth", "ringSize", "ringLifetime"});
    tuning.touchEmitter.minEmitPeriod = touch.Float("minEmitPeriod", 0, 10);
    // Three vertices are the fewest that enclose an area.
    tuning.touch.circleVerticesCount = touch.Int("circleVerticesCount", 3, 512);
    tuning.touch.circleWidth = touch.Float("circleWidth", 0.001F, 0.5F);
    // Size and lifetime sit in Tuning itself, not in a controller's settings, because
    // BuildTouchEffects applies them directly to the particle systems.
    tuning.touchRingSize = touch.Float("ringSize", 0.01F, 100);
    tuning.touchRingLifetime = touch.Float("ringLifetime", 0.01F, 10);
    tuning.rain = ReadWeather(scenery.Group("rain"));
    tuning.snow = ReadWeather(scenery.Group("snow"));
    return tuning;
}

void GameSceneScenery::AddMaterials(Environment::EnvironmentMaterials& materials,
                                    std::vector<std::shared_ptr<const Engine::Texture>>& textures)
{
    const auto clouds = Environment::SceneryTextures::CreateClouds(TEXTURE_SIZE, CLOUDS_SEED);
    const auto stars = Environment::SceneryTextures::CreateStars(TEXTURE_SIZE, STARS_COUNT, STARS_SEED);
    // Shared ownership goes to the caller's list because the materials made below hold bare
    // pointers; the list must outlive them.
    textures.push_back(clouds);
    textures.push_back(stars);
    materials.Add(MATERIAL_CLOUDS, LayerMaterial("Clouds", Engine::BlendMode::Alpha, *clouds));
    materials.Add(MATERIAL_STARS, LayerMaterial("Stars", Engine::BlendMode::Additive, *stars));
}

// Every torch made from the template shares one mesh and one material, so a change to either shows
// on all of them. The settings are copied for each controller.
Engine::SceneTemplate GameSceneScenery::TorchTemplate(const Tuning& tuning)
{
    auto material =
        std::make_shared<Engine::Material>("Torch", "Unlit", Engine::Material::QUEUE_FIRST_TRANSPARENT + 50);
    material->SetBlend(Engine::BlendMode::Additive);
    // The reach becomes a fraction of the full length: if the length were 10 radii, a reach of 5
    // would give 0.5.
    const auto mesh = Gizmo::TorchController::CreateBeamMesh(tuning.torch.reachInRadii /
                                                             Gizmo::TorchController::LENGTH_IN_RADII);
    // Captured by value, since the caller's tuning may be gone when the template runs; the shared
    // pointers keep mesh and material alive with it.
    return {"Torch", [settings = tuning.torch, material, mesh](Engine::SceneObject& root)
            {
                auto& renderer = root.AddComponent<Engine::MeshRenderer>();
                renderer.SetMesh(mesh);
                renderer.SetMaterial(material);
                root.AddComponent<Gizmo::TorchController>(settings);
            }};
}

// Builds the layers controller first, because the effects controller takes its address. The camera
// and the environment materials are also passed on by address, so they should live as long as
// these components.
Environment::EffectsController&
GameSceneScenery::BuildEffects(Engine::SceneObject& environmentObject, Engine::Camera& camera,
                               const Tuning& tuning, const Environment::EnvironmentMaterials& materials,
                               const std::shared_ptr<Engine::Material>& flakeMaterial)
{
    // Each layer starts with the shared quad and the cloud material; the layers controller also
    // receives the whole material set.
    const Engine::SceneTemplate layerTemplate{
        "MovingLayer", [quad = Engine::Mesh::CreateQuad(),
                        clouds = materials.Find(MATERIAL_CLOUDS)](Engine::SceneObject& root)
        {
            auto& renderer = root.AddComponent<Engine::MeshRenderer>();
            renderer.SetMesh(quad);
            renderer.SetMaterial(clouds);
            root.AddComponent<Environment::MovingLayerController>();
        }};
    auto& layers = environmentObject.CreateChild("MovingLayers")
                       .AddComponent<Environment::MovingLayersController>(layerTemplate, &materials);
    // The keys are the names by which a level asks for an effect. Both effects share the flake
    // material but have their own settings and look.
    Environment::EffectsController::Templates templates;
    templates.emplace(RAIN, Library::Scene::Effects::RainParticleSystemController::CreateTemplate(
                                RAIN, tuning.rain.settings, tuning.rain.look, flakeMaterial));
    templates.emplace(SNOW, Library::Scene::Effects::SnowParticleSystemController::CreateTemplate(
                                SNOW, tuning.snow.settings, tuning.snow.look, flakeMaterial));
    return environmentObject.AddComponent<Environment::EffectsController>(&camera, &layers,
                                                                          std::move(templates));
}

// Builds one ring emitter for each side under a common root, then the controller that is wired to
// both.
Touch::TouchEffectsController&
GameSceneScenery::BuildTouchEffects(Engine::Scene& scene, Engine::Camera& camera, const Tuning& tuning)
{
    auto material =
        std::make_shared<Engine::Material>("TouchRing", "Unlit", Engine::Material::QUEUE_TRANSPARENT + 40);
    material->SetBlend(Engine::BlendMode::Additive);
    // Where the finger is, over the planet as much as beside it.
    material->SetDepthTest(false);
    Engine::SceneObject& root = scene.CreateObject("TouchEffects");
    const auto emitter = [&](const char* name)
    {
        Engine::SceneObject& object = root.CreateChild(name);
        auto& particles = object.AddComponent<Engine::ParticleSystem>();
        particles.SetMaterial(material);
        // With a rate of zero the system emits nothing by itself, which leaves the rings to the
        // controller added below. Zero speed keeps a ring where it appeared while it grows.
        particles.SetEmissionRate(0.0F);
        particles.SetStartSpeed(0.0F);
        particles.SetStartSize(tuning.touchRingSize);
        particles.SetStartLifetime(tuning.touchRingLifetime);
        particles.SetMaxParticles(8);
        // Taken as a factor on the start size, the curve grows a ring of size 1.2 from 0.66 to
        // 1.5. The zero tangents ease it in and out.
        particles.SetSizeOverLifetime(Engine::AnimationCurve({{0, 0.55F, 0, 0}, {1, 1.25F, 0, 0}}));
        // The colour stays white and only the alpha changes: from 1 to 0.8 at 40% of the lifetime,
        // then down to 0. With a lifetime of 0.45 seconds the faster fade begins after 0.18
        // seconds.
        particles.SetColorOverLifetime(
            Engine::Gradient({{0, {1, 1, 1, 1}}, {1, {1, 1, 1, 1}}}, {{0, 1}, {0.4F, 0.8F}, {1, 0}}));
        return &object.AddComponent<Touch::TouchCircleParticleSystemController>(tuning.touchEmitter);
    };
    // Filled in completely before the controller is created, because the wiring goes in through
    // its constructor arguments.
    Touch::TouchEffectsController::Wiring wiring;
    wiring.leftEffectController = emitter("Left");
    wiring.rightEffectController = emitter("Right");
    wiring.sceneCamera = &camera;
    return root.AddComponent<Touch::TouchEffectsController>(tuning.touch, wiring);
}

} // namespace Korvale::Tavrine::Game::Scene
