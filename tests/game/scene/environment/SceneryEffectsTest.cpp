/*
 * Plays whole levels in the rig and checks the scenery around the planet: scrolling clouds, snow,
 * torches, touch rings, materials and the light behind the end screens. AddEffects writes the
 * settings into the level's files, and most tests then use RunUntil with CurrentPart or InPart to
 * wait for a known moment before they look at the controllers. Tests that drive a component by
 * hand switch autoplay off and create the object or trigger the change themselves. The last test
 * needs no scene and examines generated textures pixel by pixel.
 */
#include "engine/render/Camera.h"
#include "engine/render/Drawable.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Texture.h"
#include "engine/scene/SceneObject.h"
#include "game/level/ActivePartDescription.h"
#include "game/level/LevelProgressDescription.h"
#include "game/scene/GameSceneBuilder.h"
#include "game/scene/environment/BackDecorationsController.h"
#include "game/scene/environment/CentralBackDecor.h"
#include "game/scene/environment/EffectsController.h"
#include "game/scene/environment/EnvironmentMaterials.h"
#include "game/scene/environment/MovingLayerController.h"
#include "game/scene/environment/MovingLayersController.h"
#include "game/scene/environment/SceneryTextures.h"
#include "game/scene/gizmo/GizmoController.h"
#include "game/scene/gizmo/PlanetCrustController.h"
#include "game/scene/gizmo/TorchController.h"
#include "game/scene/planet/PlanetController.h"
#include "game/scene/touch/TouchCircleParticleSystemController.h"
#include "game/scene/touch/TouchEffectsController.h"
#include "library/scene/effects/ParticleSystemController.h"
#include "library/utils/Exceptions.h"
#include "support/ExpectFailure.h"
#include "tests/game/scene/environment/EnvironmentTestKit.h"

#include <cmath>
#include <gtest/gtest.h>
#include <numbers>

namespace Korvale::Tavrine::Game::Scene::Environment::Testing
{
namespace
{

using Level::ActivePartDescription;

constexpr const char* CLOUDS = "Materials/Environment/Clouds";

// On top of the rig's scenery: one cloud layer that scrolls half a tile a second in the first section
// and turns fully transparent in the second, snow that thickens from the first section to the second,
// torches and touch rings in each side's colours, and the planet's and gizmos' own materials.
void AddEffects(const std::filesystem::path& root)
{
    // This has to come first. AddScenery gives the second section a copy of the first one's
    // effects and appearance, so running it later would wipe out the differences set below.
    AddScenery(root);
    const auto levelPath = root / "Levels/planet/orbit/easy/orbit.level.json";
    json level = ReadJson(levelPath);
    // The level's own colour is fully transparent, while the first section asks for an alpha of
    // 0.5. A visible layer therefore proves that the section's value is the one in use.
    level["movingLayersConfig"] =
        json::array({{{"basicConfig", {{"color", {1, 1, 1, 0}}, {"velocity", {0.5, 0}}, {"tiling", {2, 2}}}},
                      {"material", CLOUDS},
                      {"distanceFromCamera", 24},
                      {"materialRenderQueue", 1003}}});
    level["particleEffects"] = json::array({"Snow"});
    level["appearanceConfig"]["planetCrustMaterial"] = GameSceneBuilder::MATERIAL_PLANET_SURFACE;
    level["appearanceConfig"]["gizmoMaterial"] = GameSceneBuilder::MATERIAL_GIZMO;
    WriteJson(levelPath, level);
    const auto sections = root / "Levels/planet/orbit/sections";
    int index = 0;
    for (const char* name : {"first.section.json", "second.section.json"})
    {
        json section = ReadJson(sections / name);
        // A reference into the section's document, so the changes below are part of what WriteJson
        // saves.
        json& effects = section["effectsConfig"];
        effects["movingLayersConfig"] = json::array(
            {{{"color", {0.8, 0.9, 1, index == 0 ? 0.5 : 0.0}}, {"velocity", {0.5, 0}}, {"tiling", {2, 2}}}});
        // The emitting intensity doubles from 0.5 in the first section to 1.0 in the second, and
        // the snow test relies on this ratio.
        effects["particleEffectsConfig"] = json::array(
            {{{"particleStartColor", {1, 1, 1, 0.6}}, {"emittingIntensity", index == 0 ? 0.5 : 1.0}}});
        effects["leftEffectsConfig"]["touchEffectConfig"]["color"] = {1, 0.5, 0.2, 0.8};
        effects["rightEffectsConfig"]["touchEffectConfig"]["color"] = {0.2, 0.5, 1, 0.8};
        json& appearance = section["appearanceConfig"];
        for (const char* side : {"leftAppearanceConfig", "rightAppearanceConfig"})
        {
            // The resting alpha is 0.2 and the match alpha 0.6. The torch test tells a flash from
            // rest by a limit of 0.5 between them.
            appearance[side]["torchColor"] = {0.2, 0.2, 0.4, 0.2};
            appearance[side]["torchMatchColor"] = {0.8, 0.8, 1, 0.6};
        }
        WriteJson(sections / name, section);
        ++index;
    }
}

GameSceneRigOptions EffectsOptions(bool autoplay = true)
{
    GameSceneRigOptions options;
    options.autoplay = autoplay;
    options.alterContent = AddEffects;
    return options;
}

// Returns null while there is no timeline or no current part. Several tests wait for a non-null
// result as the sign that play has begun.
const ActivePartDescription* CurrentPart(GameSceneRig& rig)
{
    return rig.Timeline() != nullptr ? rig.Timeline()->CurrentPart() : nullptr;
}

bool InPart(GameSceneRig& rig, int section, ActivePartDescription::PartType type)
{
    const ActivePartDescription* part = CurrentPart(rig);
    // Without a current part the answer is false, so this can serve as a waiting condition from
    // the first frame on.
    return part != nullptr && part->characteristic.sectionIndex == section && part->type == type;
}

TEST(MovingLayersTest, ALayerScrollsByItsVelocityFadesWithTheSectionsAndHidesWhenFullyTransparent)
{
    GameSceneRig rig(EffectsOptions());
    ASSERT_TRUE(rig.RunUntil([&] { return InPart(rig, 0, ActivePartDescription::PartType::Verse); }, 20.0));
    const auto& layers = rig.Find<MovingLayersController>().Layers();
    ASSERT_EQ(layers.size(), 1U);
    const MovingLayerController& layer = *layers.front();
    const Engine::Drawable& drawable = *layer.Owner().GetComponent<Engine::Drawable>();
    // The level gives a material path and a queue number. Both must arrive at the drawable, where
    // the name is the last piece of the path.
    EXPECT_EQ(drawable.GetMaterial()->Name(), "Clouds");
    EXPECT_EQ(drawable.EffectiveRenderQueue(), 1003);
    ExpectColorNear(layer.CurrentColor(), {0.8F, 0.9F, 1, 0.5F});
    EXPECT_TRUE(layer.IsShown());

    // Half a tile a second, kept within one tile.
    float lastOffset = layer.TextureOffset().x;
    for (int frame = 0; frame < 240; ++frame)
    {
        rig.RunFrame();
        const float offset = layer.TextureOffset().x;
        EXPECT_GT(offset, -1.0F);
        EXPECT_LT(offset, 1.0F);
        // A smaller offset than before means that it wrapped round, so one tile is added back.
        // Going from 0.98 to 0.01 counts as a step of 0.03.
        const float step = offset >= lastOffset ? offset - lastOffset : offset + 1.0F - lastOffset;
        EXPECT_NEAR(step, 0.5F * static_cast<float>(Korvale::Testing::HeadlessEngine::FRAME_TIME), 1e-4F);
        lastOffset = offset;
    }
    // The layer writes to the drawable's own overrides. The first two numbers are the tiling from
    // the section and the last two the offset, where y stays 0 because the velocity has no y part.
    const Engine::Vector4 written = drawable.Overrides().GetVector("_MainTex_ST");
    EXPECT_EQ(written, (Engine::Vector4{2, 2, layer.TextureOffset().x, 0}));

    ASSERT_TRUE(rig.RunUntil([&] { return InPart(rig, 1, ActivePartDescription::PartType::Verse); }, 60.0));
    rig.RunFrame();
    // Compared with exactly 0, since the layer is expected to be hidden at full transparency and
    // not merely when it is faint.
    EXPECT_EQ(layer.CurrentColor().a, 0.0F);
    EXPECT_FALSE(layer.IsShown());
}

TEST(MovingLayersTest, ALayerHiddenByATransparentColourShowsAgainWithAVisibleOne)
{
    GameSceneRig rig(EffectsOptions(false));
    ASSERT_TRUE(rig.RunUntil([&] { return CurrentPart(rig) != nullptr; }, 5.0));
    Engine::SceneObject& object = rig.GetScene().CreateObject("Layer");
    // The mesh renderer is the drawable whose overrides are read back at the end of each step.
    object.AddComponent<Engine::MeshRenderer>().SetMesh(Engine::Mesh::CreateQuad());
    auto& layer = object.AddComponent<MovingLayerController>();
    EnvironmentMaterials none;
    Level::LevelDefinition::MovingLayerFullConfig config;
    // With zero velocity the layer stands still, so the alpha is what changes from step to step.
    config.basicConfig = {{1, 1, 1, 0.5F}, {0, 0}, {1, 1}};
    config.distanceFromCamera = 20.0F;
    layer.Initialize(config, none);
    const Engine::Camera& camera = rig.Find<Engine::Camera>();
    struct Step
    {
        float alpha;
        bool shown;
    };
    // The order matters. Two transparent steps in a row check that a hidden layer stays hidden,
    // and the visible ones after a transparent one check that it comes back, once with a faint
    // colour and once with a solid one.
    for (const Step step :
         {Step{0.0F, false}, Step{0.0F, false}, Step{0.3F, true}, Step{0.0F, false}, Step{1.0F, true}})
    {
        layer.UpdateConfig({{1, 1, 1, step.alpha}, {0, 0}, {1, 1}}, 0.5F);
        // The colour may move to its new value gradually, so forty frames pass before the result
        // is read. The test made this layer itself and therefore calls PerformUpdate itself too.
        for (int frame = 0; frame < 40; ++frame)
        {
            rig.RunFrame();
            layer.PerformUpdate(true, camera);
        }
        EXPECT_EQ(layer.IsShown(), step.shown) << "alpha " << step.alpha;
        // Also checked for the hidden steps, so the final alpha has to be written even when the
        // layer is not shown.
        EXPECT_FLOAT_EQ(object.GetComponent<Engine::Drawable>()->Overrides().GetColor("_Color").a,
                        step.alpha);
    }
}

TEST(WeatherTest, TheLevelsSnowFallsFromTheCameraAtEachSectionsDensity)
{
    GameSceneRig rig(EffectsOptions());
    ASSERT_TRUE(rig.RunUntil([&] { return CurrentPart(rig) != nullptr; }, 5.0));
    const auto& effects = rig.Find<EffectsController>().ParticleEffects();
    ASSERT_EQ(effects.size(), 1U);
    const Library::Scene::Effects::ParticleSystemController& snow = *effects.front();
    // The snow hangs under the camera's object, so it moves along with the view.
    EXPECT_EQ(snow.Owner().Parent(), &rig.Find<Engine::Camera>().Owner());
    // The first section's settings at once: halfway between the scene's lowest and highest rates.
    const float first = snow.ParticleSystem().EmissionRateMultiplier();
    ExpectColorNear(snow.ParticleSystem().StartColor(), {1, 1, 1, 0.6F});
    ASSERT_TRUE(rig.RunUntil([&] { return InPart(rig, 1, ActivePartDescription::PartType::Verse); }, 60.0));
    const float second = snow.ParticleSystem().EmissionRateMultiplier();
    // Without this check two rates of zero would satisfy the doubling below.
    EXPECT_GT(first, 0.0F);
    EXPECT_NEAR(second, 2.0F * first, 1e-3F)
        << "the rates run from 0, so twice the intensity is twice the rate";
    EXPECT_GT(snow.ParticleSystem().ParticleCount(), 0U);
}

TEST(TorchTest, EachTorchOpensToItsGizmosTimingZoneFromThePlanetsCentreAndFlashesOnAMatch)
{
    GameSceneRig rig(EffectsOptions());
    auto& planet = rig.Find<Planet::PlanetController>();
    // The planet hands out its gizmos by a more general type, and the torch is reached through
    // GizmoController, so the cast has to succeed first.
    const auto* left = dynamic_cast<Gizmo::GizmoController*>(planet.GizmoLeft());
    ASSERT_NE(left, nullptr);
    ASSERT_TRUE(rig.RunUntil([&] { return CurrentPart(rig) != nullptr; }, 5.0));
    ASSERT_NE(left->Torch(), nullptr);
    const Gizmo::TorchController& torch = *left->Torch();
    EXPECT_FALSE(torch.IsShown()) << "hidden while the gizmo is sunk";
    ASSERT_TRUE(rig.RunUntil([&] { return InPart(rig, 0, ActivePartDescription::PartType::Verse); }, 20.0));
    // The gizmo is still rising when the verse begins, and the extra frames give it time to come
    // up and show its torch.
    rig.RunFrames(60);
    ASSERT_TRUE(torch.IsShown());

    EXPECT_NEAR(torch.HalfAngleDeg(), left->DevAngleDeg(), 1e-4F);
    EXPECT_NEAR(torch.TorchLength(), planet.Radius() * 100.0F, 1e-3F);
    const Engine::Transform& transform = torch.Owner().GetTransform();
    const float halfAngle = left->DevAngleDeg() * std::numbers::pi_v<float> / 180.0F;
    // The beam is a triangle with its tip at the planet's centre, so its width at the far end is
    // twice the length times the tangent of the half angle. For instance, a length of 100 with a
    // half angle of 10 degrees gives about 35.3.
    EXPECT_NEAR(transform.LocalScale().x, 2.0F * torch.TorchLength() * std::tan(halfAngle), 1e-2F);
    EXPECT_NEAR(transform.LocalScale().y, torch.TorchLength(), 1e-3F);
    const Engine::Vector3 planetCentre = planet.Owner().GetTransform().Position();
    // The position is compared in x and y alone, which leaves the beam free to lie at a depth of
    // its own.
    EXPECT_NEAR(transform.Position().x, planetCentre.x, 1e-4F);
    EXPECT_NEAR(transform.Position().y, planetCentre.y, 1e-4F);
    // The beam's axis points at the gizmo.
    const Engine::Vector3 towardsGizmo = (left->Owner().GetTransform().Position() - planetCentre);
    const Engine::Vector3 axis = transform.Up();
    // Dividing by the gizmo's distance turns the dot product into the cosine of the angle between
    // the two. A limit of 0.999 allows about 2.6 degrees.
    EXPECT_GT((axis.x * towardsGizmo.x + axis.y * towardsGizmo.y) /
                  std::sqrt(towardsGizmo.x * towardsGizmo.x + towardsGizmo.y * towardsGizmo.y),
              0.999F);

    const Engine::Color rest{0.2F, 0.2F, 0.4F, 0.2F};
    float brightest = 0.0F;
    bool restedAtDefault = false;
    for (int frame = 0; frame < 600; ++frame)
    {
        rig.RunFrame();
        const Engine::Color color = torch.CurrentColor();
        brightest = std::max(brightest, color.a);
        // The alpha stands for the whole colour here. Both ends must be seen within the run: the
        // resting value at some frame and a value above 0.5 at another.
        restedAtDefault = restedAtDefault || std::abs(color.a - rest.a) < 1e-4F;
    }
    EXPECT_TRUE(restedAtDefault);
    EXPECT_GT(brightest, 0.5F) << "a match flashes the beam towards its match colour";
}

TEST(TorchTest, AGizmoThatCannotRiseShowsItsTorchAtOnce)
{
    GameSceneRig rig(EffectsOptions(false));
    ASSERT_TRUE(rig.RunUntil([&] { return CurrentPart(rig) != nullptr; }, 5.0));
    auto* right = dynamic_cast<Gizmo::GizmoController*>(rig.Find<Planet::PlanetController>().GizmoRight());
    ASSERT_NE(right, nullptr);
    ASSERT_FALSE(right->Torch()->IsShown());
    // No frame runs between this call and the check after it, so the call itself has to show the
    // torch.
    right->SetupApperanceTransition(0.001F, 1.0F);
    EXPECT_TRUE(right->Torch()->IsShown());
}

TEST(TouchEffectsTest, AMatchThrowsARingWhereTheFingerHoldsThatSide)
{
    GameSceneRig rig(EffectsOptions());
    auto& planet = rig.Find<Planet::PlanetController>();
    const Engine::Camera& camera = rig.Find<Engine::Camera>();
    // The ring of each side sits on a child object found by name, so this test depends on the
    // child being called Left.
    Engine::SceneObject* leftObject = rig.Find<Touch::TouchEffectsController>().Owner().FindChild("Left");
    ASSERT_NE(leftObject, nullptr);
    const auto* leftRing = leftObject->GetComponent<Engine::ParticleSystem>();
    ASSERT_NE(leftRing, nullptr);
    ASSERT_TRUE(rig.RunUntil([&] { return leftRing->ParticleCount() > 0; }, 30.0));
    // Refers into the live particle list, so it is used up before another frame runs. The wait
    // stopped as soon as a particle existed.
    const auto& particle = leftRing->Particles().front();
    ExpectColorNear(particle.color, {1, 0.5F, 0.2F, 0.8F});
    // The autoplay touches the gizmo: the ring lies under it, on the plane of the world's origin.
    const Engine::Vector3 gizmo =
        camera.WorldToScreenPoint(planet.GizmoLeft()->Owner().GetTransform().Position());
    const Engine::Vector3 ring = camera.WorldToScreenPoint(particle.position);
    // The two points lie at different depths, so they are compared where the camera shows them,
    // within 20 units on the screen.
    EXPECT_NEAR(ring.x, gizmo.x, 20.0F);
    EXPECT_NEAR(ring.y, gizmo.y, 20.0F);
    EXPECT_NEAR(ring.z, camera.WorldToScreenPoint({0, 0, 0}).z, 1e-3F);
}

TEST(TouchEffectsTest, TwoMatchesWithinTheMinimumPeriodThrowOneRingAndNoRingComesBeforeTheColours)
{
    GameSceneRig rig(EffectsOptions(false));
    ASSERT_TRUE(rig.RunUntil([&] { return CurrentPart(rig) != nullptr; }, 5.0));
    Engine::SceneObject& object = rig.GetScene().CreateObject("Ring");
    auto& particles = object.AddComponent<Engine::ParticleSystem>();
    // The setting is the minimum period between two rings, which the frame counts below are chosen
    // around.
    auto& ring = object.AddComponent<Touch::TouchCircleParticleSystemController>(
        Touch::TouchCircleParticleSystemController::Settings{0.2F});
    ring.Initialize(&rig.Find<Engine::Camera>(), Engine::Mesh::CreateQuad());
    Korvale::Testing::ExpectFailure<Library::Utils::InvalidOperationException>(
        [&] {
            ring.HandleMatch({100, 100});
        },
        "Touch effect config not set.");
    // The configuration is handed over by pointer, so it is kept in a variable that lives to the
    // end of the test.
    const Level::LevelSection::TouchEffectConfig config{{1, 1, 1, 1}};
    ring.UpdateConfiguration(&config);
    ring.HandleMatch({100, 100});
    rig.RunFrames(3);
    // Three frames after the first ring is too soon, and the new position makes no difference: the
    // match is dropped.
    ring.HandleMatch({120, 100});
    EXPECT_EQ(particles.ParticleCount(), 1U);
    rig.RunFrames(12);
    ring.HandleMatch({140, 100});
    // The third match comes fifteen frames after the first. The count of two also shows that the
    // first ring is still alive by then.
    EXPECT_EQ(particles.ParticleCount(), 2U);
}

TEST(SceneryMaterialsTest, ThePlanetAndGizmosDrawWithTheMaterialsTheLevelNames)
{
    // Swapped, so that neither keeps the look it was built with.
    GameSceneRigOptions options = EffectsOptions();
    // The rig takes a single hook, so this one replaces AddEffects and has to call it itself. The
    // swap comes afterwards, because AddEffects writes the usual materials into the same file.
    options.alterContent = [](const std::filesystem::path& root)
    {
        AddEffects(root);
        const auto levelPath = root / "Levels/planet/orbit/easy/orbit.level.json";
        json level = ReadJson(levelPath);
        level["appearanceConfig"]["planetCrustMaterial"] = GameSceneBuilder::MATERIAL_GIZMO;
        level["appearanceConfig"]["gizmoMaterial"] = GameSceneBuilder::MATERIAL_PLANET_SURFACE;
        WriteJson(levelPath, level);
    };
    GameSceneRig rig(options);
    ASSERT_TRUE(rig.RunUntil([&] { return CurrentPart(rig) != nullptr; }, 5.0));
    auto& planet = rig.Find<Planet::PlanetController>();
    const auto& crust = rig.Find<Gizmo::PlanetCrustController>();
    // The name of the planet surface material is PlanetCrust, so after the swap the crust reports
    // Gizmo and both gizmos report PlanetCrust.
    EXPECT_EQ(crust.Owner().GetComponent<Engine::Drawable>()->GetMaterial()->Name(), "Gizmo");
    EXPECT_EQ(planet.GizmoLeft()->Owner().GetComponent<Engine::Drawable>()->GetMaterial()->Name(),
              "PlanetCrust");
    EXPECT_EQ(planet.GizmoRight()->Owner().GetComponent<Engine::Drawable>()->GetMaterial()->Name(),
              "PlanetCrust");
}

TEST(SceneryMaterialsTest, ALevelNamingAWeatherTheSceneDoesNotHaveStopsInError)
{
    GameSceneRigOptions options = EffectsOptions();
    options.alterContent = [](const std::filesystem::path& root)
    {
        AddEffects(root);
        const auto levelPath = root / "Levels/planet/orbit/easy/orbit.level.json";
        json level = ReadJson(levelPath);
        // Replaces the list that AddEffects wrote, so the unknown name is the sole effect in the
        // level and the message must be about it.
        level["particleEffects"] = json::array({"Hail"});
        WriteJson(levelPath, level);
    };
    GameSceneRig rig(options);
    // The failure has to arrive as the controller's error state with a readable message, not as an
    // exception that leaves the rig.
    ASSERT_TRUE(rig.RunUntilState(Game::GameController::State::Error, 0.5));
    EXPECT_EQ(rig.Controller().FailureMessage(), "Unable to find particle effect 'Hail'.");
}

TEST(SceneryClockTest, BehindTheWinScreenTheLightsGoOnPulsing)
{
    GameSceneRig rig(SceneryOptions());
    ASSERT_TRUE(rig.RunUntilState(Game::GameController::State::Win, 120.0))
        << rig.Controller().FailureMessage();
    const Engine::Light& light = rig.Find<Engine::Light>();
    // Both extremes start at the present value, so a light that stood still would leave a
    // difference of 0 and fail the check.
    float lowest = light.Intensity();
    float highest = light.Intensity();
    for (int frame = 0; frame < 180; ++frame)
    {
        rig.RunFrame();
        lowest = std::min(lowest, light.Intensity());
        highest = std::max(highest, light.Intensity());
    }
    // The last section swings its intensity by 0.4 at its lowest over 1.5 s.
    EXPECT_GT(highest - lowest, 0.2F);
}

TEST(SceneryClockTest, BehindTheLossScreenTheRingsKeepStreamingOut)
{
    GameSceneRigOptions options = SceneryOptions();
    options.mode = General::GameMode::Perfect;
    options.missRule = [](const Level::PartCharacteristic& part, bool, int noteIndex)
    {
        // Misses one note: the second one of the first verse in the second section's first cycle,
        // as the indices count from 0. In Perfect mode this is enough to lose, and it happens
        // while the rings are the current decoration.
        return part.sectionIndex == 1 && part.cycleIndex == 0 && part.verseIndex == 0 && noteIndex == 1;
    };
    GameSceneRig rig(options);
    ASSERT_TRUE(rig.RunUntilState(Game::GameController::State::Loss, 120.0))
        << rig.Controller().FailureMessage();
    const auto& decorations = rig.Find<BackDecorationsController>();
    ASSERT_FALSE(decorations.Decorations().empty());
    // The second section lists a central decoration. A null result would mean that the first
    // section's screw is still in place.
    const auto* central = dynamic_cast<const CentralBackDecor*>(decorations.Decorations().front());
    ASSERT_NE(central, nullptr);
    // Over four of its periods old rings leave and new ones come out from the planet.
    float smallestSeen = central->FarScale();
    // The list of active rings changes as frames run, so the pointers are copied out first. The
    // rings themselves are read again afterwards and must still exist then, even those that have
    // left the list.
    std::vector<const CentralBackDecor::Ring*> before(central->ActiveRings().begin(),
                                                      central->ActiveRings().end());
    // An empty list is guarded here so that front is not called on it, and is reported by the
    // assertion after the loop.
    const float firstScale = before.empty() ? 0.0F : before.front()->scale;
    for (int frame = 0; frame < 240; ++frame)
    {
        rig.RunFrame();
        for (const auto* ring : central->ActiveRings())
        {
            smallestSeen = std::min(smallestSeen, ring->scale);
        }
    }
    ASSERT_FALSE(before.empty());
    EXPECT_NE(before.front()->scale, firstScale);
    // A ring has to be seen in the inner half of the range. If near were 1 and far 3, some ring
    // would have to be smaller than 2, which a set of old rings growing outwards would not give.
    EXPECT_LT(smallestSeen, central->NearScale() + 0.5F * (central->FarScale() - central->NearScale()));
    EXPECT_EQ(rig.Controller().GetState(), Game::GameController::State::Loss);
}

TEST(SceneryTexturesTest, CloudsAndStarsTileSeamlesslyAndComeFromTheirSeed)
{
    // The same size, count and seed are used throughout, so the counts at the end can be judged
    // against a fixed number of pixels.
    constexpr int SIZE = 64;
    const auto clouds = SceneryTextures::CreateClouds(SIZE, 7);
    const auto stars = SceneryTextures::CreateStars(SIZE, 40, 7);
    for (const auto* texture : {clouds.get(), stars.get()})
    {
        EXPECT_EQ(texture->Wrap(), Engine::TextureWrap::Repeat);
    }
    // Across the wrap the clouds change no more than between any two neighbouring columns.
    float largestStep = 0.0F;
    float wrapStep = 0.0F;
    int clear = 0;
    int cloudy = 0;
    for (int y = 0; y < SIZE; ++y)
    {
        // Stops one column early, since each pixel is compared with its right neighbour.
        for (int x = 0; x + 1 < SIZE; ++x)
        {
            largestStep =
                std::max(largestStep, std::abs(clouds->GetPixel(x + 1, y).a - clouds->GetPixel(x, y).a));
        }
        wrapStep = std::max(wrapStep, std::abs(clouds->GetPixel(0, y).a - clouds->GetPixel(SIZE - 1, y).a));
        // Here y serves as the column, which works because the texture is square. The line
        // compares the first row with the last, and the one above it the first column with the
        // last.
        wrapStep = std::max(wrapStep, std::abs(clouds->GetPixel(y, 0).a - clouds->GetPixel(y, SIZE - 1).a));
        for (int x = 0; x < SIZE; ++x)
        {
            const float alpha = clouds->GetPixel(x, y).a;
            // A pixel between the two limits counts as neither, so the picture may have soft edges
            // but needs both open sky and solid cloud.
            clear += alpha < 0.02F ? 1 : 0;
            cloudy += alpha > 0.5F ? 1 : 0;
        }
    }
    EXPECT_LE(wrapStep, largestStep + 1e-3F);
    // Of the 4096 pixels more than 409 must be clear and more than 204 cloudy, which rules out a
    // flat picture.
    EXPECT_GT(clear, SIZE * SIZE / 10);
    EXPECT_GT(cloudy, SIZE * SIZE / 20);
    EXPECT_EQ(SceneryTextures::CreateClouds(SIZE, 7)->Pixels(), clouds->Pixels());
    // A different seed has to change the picture. Otherwise a generator that ignored its seed
    // would pass the line above.
    EXPECT_NE(SceneryTextures::CreateClouds(SIZE, 8)->Pixels(), clouds->Pixels());
    int lit = 0;
    for (int y = 0; y < SIZE; ++y)
    {
        for (int x = 0; x < SIZE; ++x)
        {
            lit += stars->GetPixel(x, y).a > 0.1F ? 1 : 0;
        }
    }
    // Forty stars must light more than forty pixels, so at least some spread beyond a single one.
    // The upper limit of 1024 keeps most of the sky dark.
    EXPECT_GT(lit, 40);
    EXPECT_LT(lit, SIZE * SIZE / 4);
}

} // namespace
} // namespace Korvale::Tavrine::Game::Scene::Environment::Testing
