/*
 * These tests check how the physics world is tied to the engine's frame loop. The scene holds a
 * kinematic bar and a controller that can release it during a chosen frame update. Running frames
 * then shows that the world steps after that update, that its steps follow the scaled game clock,
 * and that bodies leave the world with their scene.
 */
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "engine/scene/Scene.h"
#include "support/HeadlessEngine.h"

#include <gtest/gtest.h>

namespace Korvale::Engine
{
namespace
{

using Testing::HeadlessEngine;

constexpr float STEP = PhysicsWorld::DEFAULT_FIXED_STEP;

// A scene controller that drops its bar from a new height on one chosen frame, as a game would
// throw a pooled bar from its frame update.
class DropController final : public Component, public IFrameUpdater
{
public:
    explicit DropController(RigidBody& droppedBar)
        : bar(droppedBar)
    {
    }

    void PerformFrameUpdate() override
    {
        // The count is raised before the comparison, so the first update is frame 1 and the
        // default dropFrame of -1 never matches.
        ++frame;
        if (frame == dropFrame)
        {
            bar.Owner().GetTransform().SetLocalPosition({0, 100, 0});
            bar.SetKinematic(false);
        }
    }

    RigidBody& bar;
    int frame = 0;
    int dropFrame = -1;
};

class PhysicsFrameTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        engine.OpenScene("Drop",
                         [this](Scene& scene)
                         {
                             SceneObject& object = scene.CreateObject("Bar");
                             // The bar has to exist before the controller, which takes a reference
                             // to it.
                             bar = &object.AddComponent<RigidBody>(scene.Context().physics,
                                                                   RigidBodySettings{.kinematic = true});
                             controller =
                                 &scene.CreateObject("Controller").AddComponent<DropController>(*bar);
                             scene.SetFrameUpdater(controller);
                         });
    }

    HeadlessEngine engine;
    RigidBody* bar = nullptr;
    DropController* controller = nullptr;
};

TEST_F(PhysicsFrameTest, EachFrameStepsTheWorldAfterTheScenesUpdate)
{
    controller->dropFrame = 3;
    engine.RunFrames(2);
    // An exact comparison: a kinematic bar is not moved by gravity, so no rounding comes in.
    EXPECT_EQ(bar->Owner().GetTransform().Position().y, 0.0F);

    engine.RunFrame();

    // The drop made in this frame's update was simulated in the same frame: one step of fall.
    EXPECT_NEAR(bar->Owner().GetTransform().Position().y, 100.0F - 9.81F * STEP * STEP, 1e-4F);
}

TEST_F(PhysicsFrameTest, FramesOfTheClockRunOneStepEachAndAPauseRunsNone)
{
    PhysicsWorld& physics = engine.Host().Physics();
    ASSERT_EQ(&engine.Context().physics, &physics);
    engine.RunFrames(600);
    // One step per frame over 600 frames: rounding in the clock must neither lose a step nor add
    // one.
    EXPECT_EQ(physics.StepCount(), 600);

    engine.Context().clock.SetTimeScale(0.0F);
    engine.RunFrames(10);
    EXPECT_EQ(physics.StepCount(), 600);

    engine.Context().clock.SetTimeScale(2.0F);
    engine.RunFrames(10);
    // At scale 2 each frame is worth two steps, so 10 frames add 20 to the 600. The pause before
    // it left nothing to catch up on.
    EXPECT_EQ(physics.StepCount(), 620);
}

TEST_F(PhysicsFrameTest, ClosingTheSceneTakesItsBodiesOutOfTheWorld)
{
    EXPECT_EQ(engine.Host().Physics().BodyCount(), 1U);
    engine.OpenScene("Empty", [](Scene&) {});
    EXPECT_EQ(engine.Host().Physics().BodyCount(), 0U);
    // Steps the world after its only body has gone, which would reach any reference left behind.
    engine.RunFrames(3);
}

} // namespace
} // namespace Korvale::Engine
