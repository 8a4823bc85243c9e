#pragma once

// The rigid-body simulation of the open scenes. Each frame hands it the frame's game time; it runs as
// many whole fixed steps as that time allows, carries the rest over to the next frame, and writes the
// bodies' poses back into their scene objects. The same bodies and inputs in the same order give
// bit-identical poses, however the time was cut into frames. Main thread only.

#include "engine/core/Vector.h"

#include <cstddef>
#include <memory>
#include <vector>

namespace Korvale::Engine
{

class BulletWorld;
class RigidBody;

class PhysicsWorld
{
public:
    static constexpr float DEFAULT_FIXED_STEP = 1.0F / 60.0F;
    // A frame never runs more steps than this; time beyond them is dropped, so one slow frame does not
    // make the next ones slower still.
    static constexpr int DEFAULT_MAX_SUB_STEPS = 8;
    static constexpr Vector3 DEFAULT_GRAVITY{0.0F, -9.81F, 0.0F};
    // A frame's time within this fraction of a step of a whole number of steps counts as that number,
    // so frame times that are whole steps up to rounding (1/20 s at 1/60 s steps) run all of them.
    static constexpr double STEP_TOLERANCE = 1e-3;

    PhysicsWorld();
    // Bodies must be gone first: the engine host destroys its scenes before its physics world.
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    Vector3 Gravity() const { return gravity; }
    void SetGravity(Vector3 acceleration);
    float FixedStep() const { return fixedStep; }
    // Seconds of game time per step; positive. Time already carried over is kept.
    void SetFixedStep(float seconds);
    int MaxSubSteps() const { return maxSubSteps; }
    void SetMaxSubSteps(int steps);

    // Adds a frame's game time and runs the whole steps it completes; returns how many ran. A zero,
    // negative or non-finite time (a paused game, a broken clock) runs nothing and changes nothing.
    int Step(float deltaTime);
    // Game time added but not simulated yet: less than one step.
    double PendingTime() const { return pendingTime; }
    // Steps run since the world was created.
    long long StepCount() const { return stepCount; }
    std::size_t BodyCount() const { return bodies.size(); }
    // Pairs of bodies whose bounds overlap and that can touch: those the contact checks look at.
    int PairCount() const;

private:
    friend class RigidBody;
    void Add(RigidBody& body);
    void Remove(RigidBody& body);
    BulletWorld& Bullet() { return *bullet; }

    std::unique_ptr<BulletWorld> bullet;
    // In creation order, which is the order every step visits them in.
    std::vector<RigidBody*> bodies;
    Vector3 gravity = DEFAULT_GRAVITY;
    float fixedStep = DEFAULT_FIXED_STEP;
    int maxSubSteps = DEFAULT_MAX_SUB_STEPS;
    double pendingTime = 0.0;
    long long stepCount = 0;
};

} // namespace Korvale::Engine
