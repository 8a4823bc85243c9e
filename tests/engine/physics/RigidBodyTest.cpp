/*
 * Single rigid bodies and pairs of them are checked in a world that is stepped by hand. A body and
 * its object's transform work both ways: steps write the pose to the transform, and a transform
 * moved by the test is taken up by the body. The tests set bodies up, run a known number of steps
 * and compare poses and velocities with values worked out from the 1/60 s step. They also cover
 * the switches that decide whether bodies move, touch, sleep or belong to the world at all.
 */
#include "engine/physics/RigidBody.h"

#include "tests/engine/physics/PhysicsTestScene.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <numbers>
#include <ostream>
#include <stdexcept>

namespace Korvale::Engine
{
namespace
{

constexpr float STEP = PhysicsWorld::DEFAULT_FIXED_STEP;
constexpr float G = 9.81F;

// A tolerance of 0 demands equal values, for poses and velocities that the simulation must not
// touch.
void ExpectNear(Vector3 actual, Vector3 expected, float tolerance = 1e-4F)
{
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

struct SpinCase
{
    const char* name;
    RigidBodyShape shape;
    Vector3 objectScale;
    Vector3 offset; // where the upward impulse of 1 hits, from the centre
    // An offset of x along the bar and an upward impulse of 1 give an angular impulse of x about
    // z, so the sign of the spin follows the side that is hit.
    float expectedSpinZ;

    friend void PrintTo(const SpinCase& value, std::ostream* out) { *out << value.name; }
};

class ImpulseSpinTest : public ::testing::TestWithParam<SpinCase>
{
};

// The spin is the angular impulse r x J over the moment of inertia of the shape as the object's scale
// stretches it: a box of width w and height h has m (w^2 + h^2) / 12, a sphere 2 m r^2 / 5.
TEST_P(ImpulseSpinTest, AnImpulseOffTheCentreSetsTheBodySpinning)
{
    const SpinCase& spin = GetParam();
    PhysicsTestScene test;
    RigidBody& body =
        test.AddBody("Bar", {3, 4, 5}, {.shape = spin.shape, .useGravity = false, .angularDrag = 0.0F});
    // The scale is set after the body was made, so the moment of inertia must be worked out from
    // the scale at the time of the impulse.
    body.Owner().GetTransform().SetLocalScale(spin.objectScale);

    // The point is given in world space, hence the body's position plus the offset.
    body.AddImpulseAtPosition({0, 1, 0}, Vector3{3, 4, 5} + spin.offset);

    ExpectNear(body.Velocity(), {0, 1, 0});
    ExpectNear(body.AngularVelocity(), {0, 0, spin.expectedSpinZ});
    test.RunSteps(6);
    // For a turn about z the quaternion holds z = sin(a / 2) and w = cos(a / 2), so twice their
    // arc tangent is the angle. A spin of 2.4 gives 0.24 radians after 6 steps.
    const float angle = 2.0F * std::atan2(RotationOf(body).z, RotationOf(body).w);
    EXPECT_NEAR(angle, spin.expectedSpinZ * 6 * STEP, 1e-4F) << "the object turns with the body";
}

// BoxEnd has mass 1 and sides 2 and 1, so its moment is 5 / 12 and the spin 12 / 5 = 2.4. The unit
// box stretched to the same size must give the same. The sphere of radius 0.5 doubles to 1, which
// makes the moment 2 / 5 and the spin 2.5.
INSTANTIATE_TEST_SUITE_P(
    RigidBody, ImpulseSpinTest,
    ::testing::Values(SpinCase{"AtTheCentre", RigidBodyShape::Box({2, 1, 1}), {1, 1, 1}, {0, 0, 0}, 0.0F},
                      SpinCase{"BoxEnd", RigidBodyShape::Box({2, 1, 1}), {1, 1, 1}, {1, 0, 0}, 12.0F / 5.0F},
                      SpinCase{"ScaledUnitBox", RigidBodyShape::Box({1, 1, 1}), {2, 1, 1}, {1, 0, 0}, 2.4F},
                      SpinCase{"OtherSide", RigidBodyShape::Box({2, 1, 1}), {1, 1, 1}, {-1, 0, 0}, -2.4F},
                      SpinCase{"ScaledSphere", RigidBodyShape::Sphere(0.5F), {2, 2, 2}, {1, 0, 0}, 2.5F}),
    [](const auto& info) { return info.param.name; });

struct DragCase
{
    const char* name;
    float linearDrag;
    float angularDrag;

    friend void PrintTo(const DragCase& value, std::ostream* out) { *out << value.name; }
};

class DragTest : public ::testing::TestWithParam<DragCase>
{
};

TEST_P(DragTest, DragSlowsTheBodyExponentially)
{
    const DragCase& drag = GetParam();
    PhysicsTestScene test;
    RigidBody& body =
        test.AddBody("Drifting", {0, 0, 0},
                     {.useGravity = false, .linearDrag = drag.linearDrag, .angularDrag = drag.angularDrag});
    body.SetVelocity({4, 0, 0});
    body.SetAngularVelocity({0, 2, 0});

    test.RunSteps(60);

    // After 60 steps, or one second, the speed is multiplied by e^-drag. Light drag of 0.5 takes 4
    // to about 2.426. Multiplying by 1 - drag * dt in each step would give about 2.421, outside
    // the tolerance.
    EXPECT_NEAR(body.Velocity().x, 4.0F * std::exp(-drag.linearDrag), 1e-3F);
    EXPECT_NEAR(body.AngularVelocity().y, 2.0F * std::exp(-drag.angularDrag), 1e-3F);
}

INSTANTIATE_TEST_SUITE_P(RigidBody, DragTest,
                         ::testing::Values(DragCase{"None", 0.0F, 0.0F}, DragCase{"Light", 0.5F, 1.0F},
                                           DragCase{"Heavy", 3.0F, 4.0F}),
                         [](const auto& info) { return info.param.name; });

TEST(RigidBodyTest, AKinematicBodyStaysPutAndResumesFromItsTransformWithTheGivenVelocity)
{
    PhysicsTestScene test;
    RigidBody& body = test.AddBody("Bar", {0, 5, 0}, {.kinematic = true, .angularDrag = 0.0F});
    // Velocities set on a kinematic body are stored without moving it, and take effect once it
    // becomes dynamic.
    body.SetVelocity({1, 2, 0});
    body.SetAngularVelocity({0, 0, 3});
    test.RunSteps(30);
    ExpectNear(PositionOf(body), {0, 5, 0}, 0.0F);
    ExpectNear(body.Velocity(), {1, 2, 0}, 0.0F);

    body.Owner().GetTransform().SetLocalPosition({7, 1, 0});
    test.RunSteps(1);
    ExpectNear(PositionOf(body), {7, 1, 0}, 0.0F);

    body.SetKinematic(false);
    test.RunSteps(1);
    // One step adds gravity first and then moves by the new speed: vy is 2 - 9.81 / 60 = 1.8365,
    // and the height becomes 1 + 1.8365 / 60.
    const float vy = 2.0F - G * STEP;
    ExpectNear(body.Velocity(), {1, vy, 0});
    ExpectNear(body.AngularVelocity(), {0, 0, 3});
    ExpectNear(PositionOf(body), {7 + STEP, 1 + vy * STEP, 0});
}

TEST(RigidBodyTest, AKinematicBodyFollowsItsTransformAndStopsWhatFallsOnIt)
{
    PhysicsTestScene test;
    RigidBody& floor =
        test.AddBody("Floor", {0, -50, 0}, {.shape = RigidBodyShape::Box({10, 1, 10}), .kinematic = true});
    RigidBody& ball = test.AddBody("Ball", {0, 3, 0}, {.shape = RigidBodyShape::Sphere(0.5F)});
    test.RunSteps(5);
    // The floor is brought up under the falling ball through its transform alone. If the world
    // kept using the old place at -50, the ball would fall past.
    floor.Owner().GetTransform().SetLocalPosition({0, 0, 0});

    test.RunSteps(180);

    // The box is 1 high and the ball's radius is 0.5, so the ball rests with its centre at 0.5 +
    // 0.5 = 1.
    EXPECT_NEAR(PositionOf(ball).y, 1.0F, 0.05F);
    ExpectNear(PositionOf(floor), {0, 0, 0}, 0.0F);
}

// The three switches are applied to a ball that already rests on the floor; ballRests says whether
// it should still lie there afterwards.
struct PassThroughCase
{
    const char* name;
    bool ballCollides;
    bool floorCollides;
    bool floorShown;
    bool ballRests;

    friend void PrintTo(const PassThroughCase& value, std::ostream* out) { *out << value.name; }
};

class PassThroughTest : public ::testing::TestWithParam<PassThroughCase>
{
};

TEST_P(PassThroughTest, BodiesThatDoNotCollideOrAreHiddenLetOthersPass)
{
    const PassThroughCase& pass = GetParam();
    PhysicsTestScene test;
    RigidBody& floor =
        test.AddBody("Floor", {0, 0, 0}, {.shape = RigidBodyShape::Box({10, 1, 10}), .kinematic = true});
    RigidBody& ball = test.AddBody("Ball", {0, 1, 0}, {.shape = RigidBodyShape::Sphere(0.5F)});
    // Two seconds let the ball come to rest first, so the change has to release a body that has
    // stopped moving.
    test.RunSteps(120);
    ASSERT_NEAR(PositionOf(ball).y, 1.0F, 0.05F);

    ball.SetDetectCollisions(pass.ballCollides);
    floor.SetDetectCollisions(pass.floorCollides);
    floor.Owner().SetActive(pass.floorShown);
    test.RunSteps(60);

    if (pass.ballRests)
    {
        EXPECT_NEAR(PositionOf(ball).y, 1.0F, 0.05F);
    }
    else
    {
        // Sixty steps of free fall cover almost 5, from 1 to about -4, so -2 leaves a clear
        // margin.
        EXPECT_LT(PositionOf(ball).y, -2.0F);
    }
}

INSTANTIATE_TEST_SUITE_P(RigidBody, PassThroughTest,
                         ::testing::Values(PassThroughCase{"BothCollide", true, true, true, true},
                                           PassThroughCase{"BallDoesNotCollide", false, true, true, false},
                                           PassThroughCase{"FloorDoesNotCollide", true, false, true, false},
                                           PassThroughCase{"FloorHidden", true, true, false, false}),
                         [](const auto& info) { return info.param.name; });

// Only pairs that can touch are kept: a crowd of bars that detect no collisions, are hidden, or are
// all kinematic costs the contact checks nothing, however much they overlap.
TEST(RigidBodyTest, OnlyBodiesThatCanTouchArePaired)
{
    PhysicsTestScene test;
    for (int i = 0; i < 40; ++i)
    {
        // The 40 places lie 0.01 apart, so all 160 bodies crowd within 0.39 of each other at the
        // start.
        const Vector3 at{0.01F * static_cast<float>(i), 0, 0};
        test.AddBody("Idle", at, {.kinematic = true, .detectCollisions = false});
        test.AddBody("Still", at, {.kinematic = true});
        test.AddBody("Falling", at, {.detectCollisions = false});
        test.AddBody("Hidden", at).Owner().SetActive(false);
    }
    test.RunSteps(3);
    EXPECT_EQ(test.world.PairCount(), 0);

    // A body that collides meets the 40 still, kinematic bodies around it, and nothing else.
    test.AddBody("Ball", {0.2F, 0, 0}, {.shape = RigidBodyShape::Sphere(0.5F), .useGravity = false});
    test.RunSteps(1);
    // The ball pairs with the 40 "Still" bodies: they are kinematic but it is not, and a pair
    // needs one body that can move. The other three groups detect no collisions or are hidden.
    EXPECT_EQ(test.world.PairCount(), 40);
}

// A switch takes effect at once, even when nothing moves, so a body that starts colliding under
// another one at rest holds it up.
TEST(RigidBodyTest, SwitchingCollisionsOrMotionPairsAndUnpairsAtOnce)
{
    PhysicsTestScene test;
    RigidBody& floor = test.AddBody(
        "Floor", {0, 0, 0},
        {.shape = RigidBodyShape::Box({10, 1, 10}), .kinematic = true, .detectCollisions = false});
    // Without gravity the ball stays at the height where it just touches the floor, so a pair
    // depends on the switches alone.
    RigidBody& ball =
        test.AddBody("Ball", {0, 1, 0}, {.shape = RigidBodyShape::Sphere(0.5F), .useGravity = false});
    test.RunSteps(10);
    EXPECT_EQ(test.world.PairCount(), 0);

    floor.SetDetectCollisions(true);
    // No step runs between a switch and its count, so the setter itself must bring the pairs up to
    // date.
    EXPECT_EQ(test.world.PairCount(), 1);
    ball.SetKinematic(true);
    EXPECT_EQ(test.world.PairCount(), 0);
    ball.SetKinematic(false);
    EXPECT_EQ(test.world.PairCount(), 1);

    ball.SetUseGravity(true);
    test.RunSteps(60);
    EXPECT_NEAR(PositionOf(ball).y, 1.0F, 0.05F);
    floor.SetDetectCollisions(false);
    EXPECT_EQ(test.world.PairCount(), 0);
    test.RunSteps(60);
    EXPECT_LT(PositionOf(ball).y, -2.0F);
}

TEST(RigidBodyTest, AHiddenBodyIsNotSimulatedAndCarriesOnWhenShownAgain)
{
    PhysicsTestScene test;
    RigidBody& body = test.AddBody("Bar", {0, 0, 0}, {.useGravity = false});
    body.SetVelocity({3, 0, 0});
    test.RunSteps(10);
    body.Owner().SetActive(false);
    test.RunSteps(10);
    const Vector3 hiddenAt = PositionOf(body);
    // Ten steps at speed 3 give 0.5. The ten steps run while the body was hidden add nothing.
    EXPECT_NEAR(hiddenAt.x, 0.5F, 1e-4F);

    // Moved while hidden: the body must start from this place when shown, with the velocity it had
    // before.
    body.Owner().GetTransform().SetLocalPosition({0, 2, 0});
    body.Owner().SetActive(true);
    test.RunSteps(10);

    ExpectNear(PositionOf(body), {0.5F, 2, 0});
    ExpectNear(body.Velocity(), {3, 0, 0});
}

// A pooled bar: thrown, then returned to its pool (stopped, kinematic, hidden, parked), then thrown
// again. Whether the pool stops it before or after making it kinematic, the second throw starts at
// rest from where it was placed.
TEST(RigidBodyTest, APooledBarThrownAgainStartsFreshFromWhereItWasPlaced)
{
    for (const bool stopFirst : {true, false})
    {
        PhysicsTestScene test;
        RigidBody& bar = test.AddBody("Bar", {0, 0, 0}, {.shape = RigidBodyShape::Box({1, 0.2F, 0.2F})});
        SceneObject& object = bar.Owner();
        // Hitting the end of the bar gives it both speed and spin, so anything left over would
        // show up in the second throw.
        bar.AddImpulseAtPosition({0, 5, 0}, {0.5F, 0, 0});
        test.RunSteps(30);

        if (stopFirst)
        {
            bar.SetVelocity({});
            bar.SetAngularVelocity({});
        }
        // Becoming kinematic does not clear the velocities, so the pool has to do that itself,
        // before or after this call.
        bar.SetKinematic(true);
        if (!stopFirst)
        {
            bar.SetVelocity({});
            bar.SetAngularVelocity({});
        }
        object.SetActive(false);
        object.GetTransform().SetLocalPosition({10, 0, 0});
        object.GetTransform().SetLocalRotation({});
        test.RunSteps(30);
        ExpectNear(PositionOf(bar), {10, 0, 0}, 0.0F);

        object.GetTransform().SetLocalPosition({-4, 2, 0});
        object.SetActive(true);
        bar.SetKinematic(false);
        // This impulse goes through the centre and adds no spin, so an angular velocity other than
        // zero could only come from the first throw.
        bar.AddImpulse({1, 0, 0});
        EXPECT_EQ(RotationOf(bar), Quaternion{});
        ExpectNear(bar.AngularVelocity(), {0, 0, 0}, 0.0F);
        test.RunSteps(1);

        const float vy = -G * STEP;
        ExpectNear(bar.Velocity(), {1, vy, 0});
        ExpectNear(PositionOf(bar), {-4 + STEP, 2 + vy * STEP, 0});
    }
}

TEST(RigidBodyTest, PosesAreWrittenThroughTheObjectsParent)
{
    PhysicsTestScene test;
    SceneObject& parent = test.scene.CreateObject("Pool");
    parent.GetTransform().SetLocalPosition({10, 0, 0});
    // The quarter turn points the parent's x axis along the world's y, so a world position written
    // straight into the local one would be wrong in both place and direction.
    parent.GetTransform().SetLocalRotation(Quaternion::AngleAxis(90, {0, 0, 1}));
    SceneObject& child = parent.CreateChild("Bar");
    child.GetTransform().SetLocalPosition({2, 0, 0}); // world (10, 2, 0)
    RigidBody& body = child.AddComponent<RigidBody>(test.world);

    test.RunSteps(60);

    const Vector3 world = PositionOf(body);
    EXPECT_NEAR(world.x, 10.0F, 1e-4F);
    // A second of fall covers almost 5, so the body must have dropped by more than 4.
    EXPECT_LT(world.y, 2.0F - 4.0F);
    EXPECT_NEAR(child.GetTransform().LocalPosition().y, 0.0F, 1e-4F) << "the fall is along the parent's x";
    const Quaternion rotation = RotationOf(body);
    // The body keeps the parent's 90 degree turn, for which z is sin(45 degrees). The absolute
    // value is used because q and -q are the same rotation.
    EXPECT_NEAR(std::abs(rotation.z), std::sin(std::numbers::pi_v<float> / 4), 1e-4F);
}

TEST(RigidBodyTest, ARestingBodyFallsAsleepAndWakesWhenPushedOrChanged)
{
    PhysicsTestScene test;
    RigidBody& body = test.AddBody("Resting", {0, 0, 0}, {.useGravity = false});
    test.RunSteps(150);
    ASSERT_TRUE(body.IsSleeping());

    body.AddImpulse({0, 0, 2});
    EXPECT_FALSE(body.IsSleeping());
    test.RunSteps(6);
    // An impulse of 2 on a mass of 1 gives a speed of 2, or 0.2 in 6 steps. The full distance
    // shows that the step after waking is not lost.
    EXPECT_NEAR(PositionOf(body).z, 2.0F * 6 * STEP, 1e-4F);

    body.SetVelocity({});
    test.RunSteps(150);
    ASSERT_TRUE(body.IsSleeping());
    body.SetUseGravity(true);
    test.RunSteps(1);
    EXPECT_LT(PositionOf(body).y, 0.0F);

    // Gravity is switched off and the speed cleared so that the body can fall asleep a third time.
    body.SetUseGravity(false);
    body.SetVelocity({});
    test.RunSteps(150);
    ASSERT_TRUE(body.IsSleeping());
    // A sleeping body must still take up a transform moved by the game, and the step must not
    // write the old pose back.
    body.Owner().GetTransform().SetLocalPosition({5, 5, 5});
    test.RunSteps(1);
    ExpectNear(PositionOf(body), {5, 5, 5}, 0.0F);
}

TEST(RigidBodyTest, ADynamicBodyMovedByTheGameJumpsThereAndKeepsItsVelocity)
{
    PhysicsTestScene test;
    RigidBody& body = test.AddBody("Bar", {0, 0, 0}, {.useGravity = false});
    body.SetVelocity({0, 1, 0});
    test.RunSteps(3);
    body.Owner().GetTransform().SetLocalPosition({20, 0, 0});
    test.RunSteps(1);
    // The step starts from the new place and adds 1 * STEP in y. The three steps made before the
    // jump are forgotten, and the jump itself adds no speed.
    ExpectNear(PositionOf(body), {20, STEP, 0});
    ExpectNear(body.Velocity(), {0, 1, 0});
}

TEST(RigidBodyTest, ABodyLeavesTheWorldWithItsObject)
{
    PhysicsTestScene test;
    RigidBody& floor =
        test.AddBody("Floor", {0, 0, 0}, {.shape = RigidBodyShape::Box({10, 1, 10}), .kinematic = true});
    RigidBody& ball = test.AddBody("Ball", {0, 1, 0}, {.shape = RigidBodyShape::Sphere(0.5F)});
    test.RunSteps(60);
    ASSERT_EQ(test.world.BodyCount(), 2U);

    floor.Owner().Destroy();
    // Only the world is stepped here, not the engine's frames, so the destroyed floor is still
    // waiting to be removed. It must already have stopped holding the ball.
    test.RunSteps(30);
    EXPECT_LT(PositionOf(ball).y, 0.0F) << "a destroyed object no longer holds others up";
    // Applies the pending destruction by hand, which is when the floor's body leaves the count.
    test.engine.Scenes().ApplyPendingChanges();

    EXPECT_EQ(test.world.BodyCount(), 1U);
    test.RunSteps(30);
    EXPECT_LT(PositionOf(ball).y, -1.0F);
}

TEST(RigidBodyTest, InvalidSettingsAndValuesAreRefused)
{
    PhysicsTestScene test;
    const float nan = std::numeric_limits<float>::quiet_NaN();
    EXPECT_THROW(test.AddBody("Massless", {}, {.mass = 0.0F}), std::invalid_argument);
    EXPECT_THROW(test.AddBody("NegativeDrag", {}, {.linearDrag = -1.0F}), std::invalid_argument);
    EXPECT_THROW(test.AddBody("NegativeSize", {}, {.shape = RigidBodyShape::Box({1, -1, 1})}),
                 std::invalid_argument);
    EXPECT_THROW(test.AddBody("NoRadius", {}, {.shape = RigidBodyShape::Sphere(nan)}), std::invalid_argument);
    // The refused bodies threw while being made, and none of them may stay behind in the world.
    EXPECT_EQ(test.world.BodyCount(), 0U);

    RigidBody& body = test.AddBody("Bar", {0, 0, 0});
    EXPECT_THROW(body.SetMass(-1.0F), std::invalid_argument);
    EXPECT_THROW(body.SetAngularDrag(nan), std::invalid_argument);
    EXPECT_THROW(body.SetVelocity({nan, 0, 0}), std::invalid_argument);
    EXPECT_THROW(body.AddImpulseAtPosition({0, 1, 0}, {0, nan, 0}), std::invalid_argument);
    EXPECT_THROW(body.AddForce({0, 0, nan}), std::invalid_argument);
    test.RunSteps(1);
    // The refused calls must leave the body's state as it was: a single NaN that got in would
    // spread to the position in the step.
    EXPECT_TRUE(std::isfinite(PositionOf(body).y));
}

TEST(RigidBodyTest, AHeavierBodyGainsLessSpeedFromTheSameImpulse)
{
    PhysicsTestScene test;
    RigidBody& body = test.AddBody("Bar", {0, 0, 0}, {.mass = 2.0F, .useGravity = false});
    body.AddImpulse({4, 0, 0});
    ExpectNear(body.Velocity(), {2, 0, 0});
    // Changing the mass keeps the speed of 2; the same impulse then adds 4 / 4 = 1, which makes 3.
    body.SetMass(4.0F);
    body.AddImpulse({4, 0, 0});
    ExpectNear(body.Velocity(), {3, 0, 0});
}

} // namespace
} // namespace Korvale::Engine
