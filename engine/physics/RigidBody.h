#pragma once

// A scene object's rigid body in a PhysicsWorld. A dynamic body is moved by the world, which writes
// its pose into the object's transform after each frame's steps; moving the transform yourself
// teleports the body there. A kinematic body, or the body of a hidden object, follows its transform
// and takes no part in the simulation. The body leaves the world when the component or its object goes.

#include "engine/physics/RigidBodySettings.h"
#include "engine/scene/Component.h"

#include <memory>

namespace Korvale::Engine
{

class PhysicsWorld;

class RigidBody final : public Component
{
public:
    // Made through SceneObject::AddComponent. Invalid settings (a mass that is not positive, a negative
    // drag or size) are std::invalid_argument.
    explicit RigidBody(PhysicsWorld& world, const RigidBodySettings& settings = {});
    ~RigidBody() override;

    float Mass() const { return mass; }
    void SetMass(float kilograms);

    // World units per second. On a kinematic body these are the velocities it starts with when it turns
    // dynamic again: switching keeps them, and setting them changes nothing until then.
    Vector3 Velocity() const;
    void SetVelocity(Vector3 velocity);
    // Radians per second about a world axis, with the same rule for kinematic bodies.
    Vector3 AngularVelocity() const;
    void SetAngularVelocity(Vector3 angularVelocity);

    // Newtons at the centre, acting through every step of the next frame that runs one (a force
    // added each frame is a steady push); kinematic bodies ignore it.
    void AddForce(Vector3 force);
    // An instant change of momentum at the centre: the velocity changes at once by impulse / mass.
    void AddImpulse(Vector3 impulse);
    // An impulse applied at a point in world space: off the centre it also sets the body spinning.
    // Kinematic bodies ignore impulses.
    void AddImpulseAtPosition(Vector3 impulse, Vector3 worldPoint);

    bool UseGravity() const { return useGravity; }
    void SetUseGravity(bool enabled);
    float LinearDrag() const { return linearDrag; }
    void SetLinearDrag(float drag);
    float AngularDrag() const { return angularDrag; }
    void SetAngularDrag(float drag);

    bool IsKinematic() const { return kinematic; }
    // Kinematic: the body stops, keeps its velocities for later, and follows its transform. Dynamic: it
    // starts from its transform's pose with its velocities. A pooled object goes kinematic when it
    // returns to its pool and dynamic when it is thrown.
    void SetKinematic(bool enabled);
    bool DetectCollisions() const { return detectCollisions; }
    void SetDetectCollisions(bool enabled);

    // A dynamic body at rest falls asleep; touching, moving, pushing or switching it wakes it.
    bool IsSleeping() const;
    void WakeUp();

private:
    friend class PhysicsWorld;
    struct Native;

    // Brings the body up to date with its object before a step or an impulse: shown or hidden,
    // kinematic or dynamic, the object's scale, and a pose that was set on the transform.
    void Synchronize();
    void BeforeStep();
    void AfterSteps();

    // Whether anything changed.
    bool ApplyMode(bool simulate, bool respond);
    void ResizeShape(Vector3 worldScale);
    void ApplyMassProperties();
    void ApplyGravity();
    void ApplyDrag();
    void WakeTouchingBodies();
    Vector3 WorldScale() const;

    PhysicsWorld& world;
    std::unique_ptr<Native> native;
    RigidBodyShape shape;
    float mass;
    bool kinematic;
    bool useGravity;
    float linearDrag;
    float angularDrag;
    bool detectCollisions;

    // What the Bullet body currently is; it may lag behind the object until the next Synchronize.
    bool simulated = true;
    bool responding = true;
    // The velocities of a body that is not simulated.
    Vector3 keptVelocity;
    Vector3 keptAngularVelocity;
    Vector3 pendingForce;
    // The transform's pose as the body last left it or read it; any other pose was set by the game.
    bool poseKnown = false;
    Vector3 knownPosition;
    Quaternion knownRotation;
    Vector3 appliedScale{1, 1, 1};
};

} // namespace Korvale::Engine
