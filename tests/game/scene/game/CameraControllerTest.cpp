/*
 * Runs a whole game in a headless rig and checks how its camera frames the planet. The first test
 * lets the opening flight finish, measures the fit on a wide screen, then pauses, turns the screen
 * tall and measures again. The second asks the camera controller for its pulse offset at chosen
 * progress values, without playing the section.
 */
#include "game/scene/camera/CameraController.h"

#include "engine/render/Camera.h"
#include "game/level/LevelDefinition.h"
#include "game/level/LevelSection.h"
#include "game/scene/planet/PlanetController.h"
#include "tests/game/scene/game/GameSceneRig.h"

#include <cmath>
#include <gtest/gtest.h>

namespace Korvale::Tavrine::Game::Scene::Game::Testing
{
namespace
{

// The planet's rim at the four compass points, as seen through the camera.
void ExpectPlanetFits(const Engine::Camera& camera, float radius)
{
    // The probe points lie 1.35 radii from the origin in the plane z = 0, so a radius of 2 is
    // probed at 2.7 on each axis and the fit has to leave a margin.
    for (const Engine::Vector3 rim :
         {Engine::Vector3{radius * 1.35F, 0, 0}, Engine::Vector3{-radius * 1.35F, 0, 0},
          Engine::Vector3{0, radius * 1.35F, 0}, Engine::Vector3{0, -radius * 1.35F, 0}})
    {
        const Engine::Vector3 viewport = camera.WorldToViewportPoint(rim);
        // Viewport coordinates run from 0 to 1 across the screen, so a point exactly on the edge
        // already fails.
        EXPECT_GT(viewport.x, 0.0F);
        EXPECT_LT(viewport.x, 1.0F);
        EXPECT_GT(viewport.y, 0.0F);
        EXPECT_LT(viewport.y, 1.0F);
    }
}

TEST(CameraControllerTest, FliesInAndFitsThePlanetToWideAndTallScreensAlsoWhenResizedWhilePaused)
{
    GameSceneRig rig;
    rig.Headless().Input().SetScreen({1280, 720}, 96);
    ASSERT_TRUE(rig.RunUntilState(GameController::State::Running, 1.0));
    auto& camera = rig.Find<Camera::CameraController>();
    const float radius = rig.Find<Planet::PlanetController>().Radius();
    ASSERT_GT(radius, 0.0F);
    rig.RunFrame();
    // The flight starts off to the side on its arc.
    EXPECT_TRUE(camera.InitialTransitionStarted());
    EXPECT_GT(std::abs(camera.Owner().GetTransform().Position().x), 0.5F);
    ASSERT_TRUE(rig.RunUntil([&] { return !camera.InitialTransitionStarted(); }, 10.0));
    EXPECT_NEAR(camera.Owner().GetTransform().Position().x, 0.0F, 0.001F);
    ExpectPlanetFits(*camera.SceneCamera(), radius);
    // The camera looks from negative z, so negating the position gives a distance that grows as
    // the camera backs away.
    const float wideDistance = -camera.CameraDefaultPos().z;

    rig.Controller().HandlePauseClick();
    rig.Headless().Input().SetScreen({1080, 1920}, 96);
    rig.RunFrame();
    rig.RunFrame();
    // The screen's aspect falls from about 1.78 to 0.56, so the width now limits the fit and the
    // camera has to stand much farther back. Paused play must not hold this up.
    EXPECT_GT(-camera.CameraDefaultPos().z, wideDistance * 1.5F);
    ExpectPlanetFits(*camera.SceneCamera(), radius);
}

TEST(CameraControllerTest, ThePulseMovesTheCameraTowardsThePlanetAndBack)
{
    GameSceneRig rig;
    ASSERT_TRUE(rig.RunUntilState(GameController::State::Running, 1.0));
    auto& camera = rig.Find<Camera::CameraController>();
    const auto& section = *rig.PlayedGame().LevelDefinition()->levelSections.front();
    const float defaultZ = camera.CameraDefaultPos().z;
    // The pulse is symmetric about progress 0.5, peaks there with the section's full cameraZPulse,
    // and adds nothing at progress 0.
    EXPECT_FLOAT_EQ(camera.CalculateCameraZ(0.25F, section), camera.CalculateCameraZ(0.75F, section));
    EXPECT_NEAR(camera.CalculateCameraZ(0.5F, section) - defaultZ, section.pulseConfig.cameraZPulse, 1e-5F);
    EXPECT_FLOAT_EQ(camera.CalculateCameraZ(0.0F, section), defaultZ);
}

} // namespace
} // namespace Korvale::Tavrine::Game::Scene::Game::Testing
