/*
 * Cuts uneven frame times into equal Bullet steps and calls the registered bodies around them:
 * BeforeStep ahead of each step, AfterSteps once when the last has run. Settings are checked
 * before they are stored, so a rejected value throws and leaves the old one in force.
 */
#include "engine/physics/PhysicsWorld.h"

#include "engine/physics/BulletMath.h"
#include "engine/physics/BulletWorld.h"
#include "engine/physics/RigidBody.h"

#include <cmath>
#include <stdexcept>

namespace Korvale::Engine
{

PhysicsWorld::PhysicsWorld()
    : bullet(std::make_unique<BulletWorld>())
{
    bullet->World().setGravity(ToBullet(gravity));
}

// Defined here because destroying the unique_ptr needs the full BulletWorld type, which the header
// only forward declares.
PhysicsWorld::~PhysicsWorld() = default;

void PhysicsWorld::SetGravity(Vector3 acceleration)
{
    if (!std::isfinite(acceleration.x) || !std::isfinite(acceleration.y) || !std::isfinite(acceleration.z))
    {
        throw std::invalid_argument("The gravity of the physics world must be finite.");
    }
    gravity = acceleration;
    bullet->World().setGravity(ToBullet(gravity));
    // Bullet updates only awake bodies, and a sleeping body must notice that its weight now pulls elsewhere.
    for (RigidBody* body : bodies)
    {
        body->ApplyGravity();
        if (body->UseGravity())
        {
            body->WakeUp();
        }
    }
}

void PhysicsWorld::SetFixedStep(float seconds)
{
    // The negated comparison also refuses NaN, which fails every ordering test.
    if (!(seconds > 0.0F) || !std::isfinite(seconds))
    {
        throw std::invalid_argument(
            "The fixed step of the physics world must be a positive number of seconds.");
    }
    fixedStep = seconds;
}

void PhysicsWorld::SetMaxSubSteps(int steps)
{
    if (steps < 1)
    {
        throw std::invalid_argument("The physics world must be allowed at least one step per frame.");
    }
    maxSubSteps = steps;
}

int PhysicsWorld::Step(float deltaTime)
{
    if (!(deltaTime > 0.0F) || !std::isfinite(deltaTime))
    {
        return 0;
    }
    pendingTime += deltaTime;
    const double step = fixedStep;
    const double tolerance = step * STEP_TOLERANCE;
    int steps = 0;
    while (pendingTime + tolerance >= step && steps < maxSubSteps)
    {
        for (RigidBody* body : bodies)
        {
            body->BeforeStep();
        }
        // One call per step with Bullet's own accumulator unused: the step sequence is then exactly
        // ours, whatever the frames were.
        bullet->World().stepSimulation(fixedStep, 0, fixedStep);
        // When the tolerance let the step run, this can go just below zero; the debt is carried
        // into the next frame.
        pendingTime -= step;
        ++steps;
    }
    // Drops the whole steps the limit left over and keeps the fraction: at 1/60 s steps and a
    // limit of 8, a 0.25 s frame runs 8 of its 15 steps and loses 7.
    pendingTime -= std::floor((pendingTime + tolerance) / step) * step;
    stepCount += steps;
    if (steps > 0)
    {
        for (RigidBody* body : bodies)
        {
            body->AfterSteps();
        }
    }
    return steps;
}

int PhysicsWorld::PairCount() const
{
    return bullet->PairCount();
}

void PhysicsWorld::Add(RigidBody& body)
{
    // The list does not own its bodies; each must be removed before it is destroyed.
    bodies.push_back(&body);
}

void PhysicsWorld::Remove(RigidBody& body)
{
    // Keeps the others in order, which the results depend on.
    std::erase(bodies, &body);
}

} // namespace Korvale::Engine
