/*
 * Drives a Camera in a headless engine and checks how it sizes its picture and maps points between
 * screen and world. The fixture opens a scene with one camera, which the tests resize, move or aim
 * through. The pixel size follows the input's screen until a target texture or an explicit size is
 * set.
 */
#include "engine/render/Camera.h"

#include "engine/render/RenderTexture.h"
#include "engine/scene/Scene.h"
#include "support/HeadlessEngine.h"

#include <gtest/gtest.h>

namespace Korvale::Engine
{
namespace
{

class CameraTest : public ::testing::Test
{
protected:
    CameraTest()
        : camera(engine.OpenScene("Camera", [](Scene& s) { s.CreateObject("Camera").AddComponent<Camera>(); })
                     .FindComponent<Camera>())
    {
    }

    // Declared before camera, whose initialiser opens the scene through it.
    Testing::HeadlessEngine engine;
    Camera* camera;
};

TEST_F(CameraTest, FollowsTheScreenSizeTheInputReports)
{
    EXPECT_EQ(camera->PixelSize(), (Vector2{1280, 720}));
    engine.Input().SetScreen({720, 1280}, 320);
    // The new screen size is read after a frame has run, whereas the target texture below counts
    // at once.
    engine.RunFrame();
    EXPECT_EQ(camera->PixelSize(), (Vector2{720, 1280}));
    EXPECT_FLOAT_EQ(camera->Aspect(), 720.0F / 1280.0F);

    RenderTexture target(256, 128);
    camera->SetTargetTexture(&target);
    EXPECT_EQ(camera->PixelSize(), (Vector2{256, 128}));
    camera->SetTargetTexture(nullptr);
    camera->SetPixelSize({100, 100});
    EXPECT_EQ(camera->PixelSize(), (Vector2{100, 100}));
}

TEST_F(CameraTest, ScreenAndWorldPointsConvertBothWays)
{
    camera->Owner().GetTransform().SetLocalPosition({1, 2, -3});
    camera->Owner().GetTransform().SetLocalRotation(Quaternion::AngleAxis(30, {0, 1, 0}));
    const Vector3 world{2, 1, 8};

    const Vector3 screen = camera->WorldToScreenPoint(world);
    const Vector3 back = camera->ScreenToWorldPoint(screen);

    EXPECT_NEAR(back.x, world.x, 1e-3F);
    EXPECT_NEAR(back.y, world.y, 1e-3F);
    EXPECT_NEAR(back.z, world.z, 1e-3F);
    // Straight ahead lands in the middle of the screen.
    const Vector3 centre = camera->WorldToScreenPoint(camera->Owner().GetTransform().Position() +
                                                      camera->Owner().GetTransform().Forward() * 5);
    // Half of 1280 by 720 is 640 and 360, and z is the distance ahead of the camera, here 5.
    EXPECT_NEAR(centre.x, 640, 1e-2F);
    EXPECT_NEAR(centre.y, 360, 1e-2F);
    EXPECT_NEAR(centre.z, 5, 1e-4F);
}

TEST_F(CameraTest, ARayThroughAScreenPointMeetsAPlaneWhereThePointLies)
{
    const Plane plane = Plane::FromNormalAndPoint({0, 0, -1}, {0, 0, 10});
    // The point is off centre on both axes, 960 of 1280 and 180 of 720, so a swapped or mirrored
    // axis would show.
    const Ray ray = camera->ScreenPointToRay({960, 180});
    const auto distance = plane.Raycast(ray);
    ASSERT_TRUE(distance.has_value());
    const Vector3 hit = ray.GetPoint(*distance);
    const Vector3 screen = camera->WorldToScreenPoint(hit);
    EXPECT_NEAR(hit.z, 10, 1e-4F);
    EXPECT_NEAR(screen.x, 960, 1e-2F);
    EXPECT_NEAR(screen.y, 180, 1e-2F);
    // A plane behind the camera is never reached.
    EXPECT_FALSE(Plane::FromNormalAndPoint({0, 0, 1}, {0, 0, -5}).Raycast(ray).has_value());
}

} // namespace
} // namespace Korvale::Engine
