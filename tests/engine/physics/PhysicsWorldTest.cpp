/*
 * The tests check how frame times become fixed steps and that the simulation depends on those
 * steps alone. The first part feeds lists of frame times to a bare world and compares the steps
 * run and the time left pending. The next part checks gravity and forces on a body against worked
 * formulas. The last part throws a group of bodies about, hashes their final poses and compares
 * the hashes between runs whose time is cut into different frames.
 */
#include "engine/physics/PhysicsWorld.h"

#include "tests/engine/physics/PhysicsTestScene.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <ostream>
#include <stdexcept>
#include <vector>

namespace Korvale::Engine
{
namespace
{

constexpr float STEP = PhysicsWorld::DEFAULT_FIXED_STEP;

struct FrameSplitCase
{
    // Also used as the suffix of the test's name, so it must be unique and made of letters, digits
    // or underscores.
    const char* name;
    std::vector<float> frameSteps; // each frame's time in fixed steps
    std::vector<int> expectedSteps;
    double expectedPendingSteps;

    // GoogleTest finds this function by argument-dependent lookup and prints the case's name
    // instead of its raw bytes.
    friend void PrintTo(const FrameSplitCase& value, std::ostream* out) { *out << value.name; }
};

class FrameSplitTest : public ::testing::TestWithParam<FrameSplitCase>
{
};

TEST_P(FrameSplitTest, AFrameRunsTheWholeStepsItCompletesAndCarriesTheRestOver)
{
    const FrameSplitCase& split = GetParam();
    PhysicsWorld world;
    std::vector<int> steps;
    for (float frame : split.frameSteps)
    {
        steps.push_back(world.Step(static_cast<float>(frame / 60.0)));
    }
    EXPECT_EQ(steps, split.expectedSteps);
    // The pending time is turned into steps; the tolerance absorbs the rounding of frame times to
    // float.
    EXPECT_NEAR(world.PendingTime() / STEP, split.expectedPendingSteps, 1e-3);
}

// For HalfSteps, 0.5 runs nothing, the next 0.5 completes one step and the last 0.5 stays pending.
// In the slow case, 20.5 steps run only 8: the other 12 whole steps are dropped but the half is
// kept, and 0.25 more makes 0.75. A negative frame time takes nothing away from the pending time.
INSTANTIATE_TEST_SUITE_P(
    PhysicsWorld, FrameSplitTest,
    ::testing::Values(FrameSplitCase{"OneStep", {1, 1, 1}, {1, 1, 1}, 0.0},
                      FrameSplitCase{"ThirtiethOfASecond", {2, 2}, {2, 2}, 0.0},
                      FrameSplitCase{"TwentiethOfASecond", {3}, {3}, 0.0},
                      FrameSplitCase{"HalfSteps", {0.5F, 0.5F, 0.5F}, {0, 1, 0}, 0.5},
                      FrameSplitCase{"StepAndAHalf", {1.5F, 0.5F, 1.5F}, {1, 1, 1}, 0.5},
                      FrameSplitCase{"QuarterSteps", {0.25F, 0.25F, 0.25F, 0.25F}, {0, 0, 0, 1}, 0.0},
                      FrameSplitCase{"SlowFrameDropsTheStepsBeyondTheLimit", {20.5F, 0.25F}, {8, 0}, 0.75},
                      FrameSplitCase{"NoTimeRunsNothing", {0, -1, 0.5F}, {0, 0, 0}, 0.5}),
    [](const auto& info) { return info.param.name; });

TEST(PhysicsWorldTest, BrokenFrameTimesChangeNothing)
{
    PhysicsWorld world;
    // Leaves half a step pending. The broken times must not disturb it, so that the last half step
    // still completes exactly one step.
    world.Step(0.5F * STEP);
    EXPECT_EQ(world.Step(std::numeric_limits<float>::quiet_NaN()), 0);
    EXPECT_EQ(world.Step(std::numeric_limits<float>::infinity()), 0);
    EXPECT_NEAR(world.PendingTime(), 0.5 * STEP, 1e-9);
    EXPECT_EQ(world.Step(0.5F * STEP), 1);
}

TEST(PhysicsWorldTest, TuningValuesAreCheckedAndTheStepCanBeRetuned)
{
    PhysicsWorld world;
    EXPECT_THROW(world.SetFixedStep(0.0F), std::invalid_argument);
    EXPECT_THROW(world.SetFixedStep(std::numeric_limits<float>::infinity()), std::invalid_argument);
    EXPECT_THROW(world.SetMaxSubSteps(0), std::invalid_argument);
    EXPECT_THROW(world.SetGravity({0, std::numeric_limits<float>::quiet_NaN(), 0}), std::invalid_argument);

    world.SetFixedStep(0.01F);
    world.SetMaxSubSteps(3);
    // At a step of 0.01 s, 0.025 s runs two steps and leaves 0.005 s. Adding 0.1 s makes ten whole
    // steps due, of which the limit lets three run.
    EXPECT_EQ(world.Step(0.025F), 2);
    EXPECT_EQ(world.Step(0.1F), 3);
    EXPECT_EQ(world.StepCount(), 5);
}

TEST(PhysicsWorldTest, ABodyFallsUnderGravityStepByStep)
{
    PhysicsTestScene test;
    RigidBody& body = test.AddBody("Falling", {1, 10, 2});

    test.RunSteps(30, 2.0F);

    // Each step adds g dt to the speed, then moves by the new speed: after n steps the body has
    // fallen g dt^2 n (n + 1) / 2, close to g t^2 / 2.
    const double n = 60;
    const double g = 9.81;
    const double dt = STEP;
    EXPECT_NEAR(body.Velocity().y, -g * n * dt, 1e-3);
    // For 60 steps the fall is about 4.987, while g t^2 / 2 gives 4.905. The tolerance of 0.001
    // therefore tells this way of integrating from the plain formula.
    EXPECT_NEAR(PositionOf(body).y, 10.0 - g * dt * dt * n * (n + 1) / 2, 1e-3);
    EXPECT_NEAR(PositionOf(body).x, 1.0F, 1e-6);
    EXPECT_NEAR(PositionOf(body).z, 2.0F, 1e-6);
    EXPECT_EQ(RotationOf(body), Quaternion{});
}

TEST(PhysicsWorldTest, ChangedGravityPullsEveryBodyIncludingSleepingOnes)
{
    PhysicsTestScene test;
    // Without gravity the body does not move at all, so it can fall asleep within the 180 steps.
    test.world.SetGravity({0, 0, 0});
    RigidBody& body = test.AddBody("Resting", {0, 0, 0});
    test.RunSteps(180);
    ASSERT_TRUE(body.IsSleeping());

    test.world.SetGravity({2, 0, 0});
    // Sixty steps are one second, so an acceleration of 2 gives a speed of 2. A body left asleep
    // would still have 0.
    test.RunSteps(60);

    EXPECT_FALSE(body.IsSleeping());
    EXPECT_NEAR(body.Velocity().x, 2.0F, 1e-3);
}

TEST(PhysicsWorldTest, AForceAddedEachFrameIsASteadyPushWhateverTheFrameRate)
{
    for (const float frameSteps : {1.0F, 2.0F, 3.0F})
    {
        PhysicsTestScene test;
        RigidBody& body = test.AddBody("Pushed", {0, 0, 0}, {.mass = 2.0F, .useGravity = false});
        for (int frame = 0; frame < static_cast<int>(60 / frameSteps); ++frame)
        {
            // A force of 4 on a mass of 2 gives a speed of 2 after one second, which is 60 steps
            // in all three cases. If the force acted only in the first step of a frame, three
            // steps per frame would give just a third of that.
            body.AddForce({4, 0, 0});
            test.world.Step(frameSteps * STEP);
        }
        EXPECT_NEAR(body.Velocity().x, 2.0F, 1e-4) << frameSteps << " steps per frame";
    }
}

// A small scene: bodies of both shapes thrown at points off their centres onto a kinematic floor and
// into each other, with a second round of impulses after 32 steps. The hash covers every pose bit.
class DeterminismRun
{
public:
    explicit DeterminismRun(float impulseScale = 1.0F)
        : scale(impulseScale)
    {
        test.AddBody("Floor", {0, -1, 0}, {.shape = RigidBodyShape::Box({20, 1, 20}), .kinematic = true});
        for (int i = 0; i < 6; ++i)
        {
            const RigidBodyShape shape =
                i % 2 == 0 ? RigidBodyShape::Box({1.0F, 0.4F, 0.2F}) : RigidBodyShape::Sphere(0.3F);
            RigidBody& body = test.AddBody("Body" + std::to_string(i), {0.4F * i, 1.0F + 0.5F * i, 0.1F * i},
                                           {.shape = shape, .mass = 0.5F + 0.25F * i, .angularDrag = 0.1F});
            bodies.push_back(&body);
        }
        Throw(1.0F);
    }

    // Runs `steps` steps in frames of the pattern's lengths (in steps); a whole pattern is 8 steps.
    void Run(int steps, const std::vector<float>& pattern)
    {
        // The target is counted in steps, not frames. The pattern needs at least one positive
        // length, or the loop would never reach it.
        const long long target = test.world.StepCount() + steps;
        for (std::size_t i = 0; test.world.StepCount() < target; ++i)
        {
            test.world.Step(pattern[i % pattern.size()] * STEP);
        }
        // Fails if the last frame ran past the target. Runs of 32 and 88 steps are whole multiples
        // of the 8-step pattern, so they end on a frame border.
        EXPECT_EQ(test.world.StepCount(), target);
    }

    void Throw(float strength)
    {
        for (std::size_t i = 0; i < bodies.size(); ++i)
        {
            // Neighbouring bodies are pushed to opposite sides, and the hit point is off the
            // centre so that they also spin.
            const float side = i % 2 == 0 ? 1.0F : -1.0F;
            bodies[i]->AddImpulseAtPosition(Vector3{side * 1.5F, 2.0F, 0.5F} * (strength * scale),
                                            PositionOf(*bodies[i]) + Vector3{0.3F, 0.1F * side, -0.05F});
        }
    }

    std::uint64_t Hash() const
    {
        std::uint64_t hash = 14695981039346656037ULL;
        for (const RigidBody* body : bodies)
        {
            const Vector3 p = PositionOf(*body);
            const Quaternion q = RotationOf(*body);
            // The result depends on the order of the values, so bodies must be added in the same
            // order in runs that are compared.
            hash = HashFloats(hash, {p.x, p.y, p.z, q.x, q.y, q.z, q.w});
        }
        return hash;
    }

    PhysicsTestScene test;
    std::vector<RigidBody*> bodies;
    float scale;
};

std::uint64_t RunDeterminismScene(const std::vector<float>& pattern, float impulseScale = 1.0F)
{
    DeterminismRun run(impulseScale);
    run.Run(32, pattern);
    // The second throw falls between the two runs, so it comes after step 32 however the time is
    // cut into frames.
    run.Throw(0.5F);
    run.Run(88, pattern);
    // Body 0 starts at (0, 1, 0). Without this check, equal hashes could also come from a scene in
    // which nothing moved.
    EXPECT_GT(Vector3::Distance(PositionOf(*run.bodies[0]), {0, 1, 0}), 1.0F) << "the bodies were thrown";
    return run.Hash();
}

TEST(PhysicsDeterminismTest, IdenticalRunsGiveBitIdenticalPoses)
{
    const std::uint64_t first = RunDeterminismScene({1});
    EXPECT_EQ(RunDeterminismScene({1}), first);
    // An impulse changed by a thousandth must change the hash, or the equality above would prove
    // little.
    EXPECT_NE(RunDeterminismScene({1}, 1.001F), first) << "the hash sees a small change";
}

TEST(PhysicsDeterminismTest, HowTheTimeIsCutIntoFramesDoesNotChangeTheResult)
{
    const std::uint64_t steady = RunDeterminismScene({1});
    EXPECT_EQ(RunDeterminismScene({2}), steady);
    EXPECT_EQ(RunDeterminismScene({2, 0.5F, 0.5F, 3, 0.25F, 0.75F, 1}), steady);
}

} // namespace
} // namespace Korvale::Engine
