#pragma once

// What a rigid body is made of when it is created: its shape, mass and the switches of its motion.
// Defaults describe a one-unit cube of one kilogram that falls, collides and tumbles freely.

#include "engine/core/Vector.h"

namespace Korvale::Engine
{

enum class RigidBodyShapeType
{
    Box,
    Sphere,
};

// The body's collision shape, centred on its scene object, in the object's own units: the object's
// world scale stretches it, so a bar scaled to its size uses a unit box.
struct RigidBodyShape
{
    RigidBodyShapeType type = RigidBodyShapeType::Box;
    // Box: full edge lengths.
    Vector3 size{1, 1, 1};
    // Sphere: the radius; a non-uniform scale stretches it by its largest component.
    float radius = 0.5F;

    static RigidBodyShape Box(Vector3 size) { return {RigidBodyShapeType::Box, size, 0.5F}; }
    static RigidBodyShape Sphere(float radius) { return {RigidBodyShapeType::Sphere, {1, 1, 1}, radius}; }
};

struct RigidBodySettings
{
    RigidBodyShape shape = {};
    // Kilograms; must be positive. A body that must not move is made kinematic, not massless.
    float mass = 1.0F;
    // Follows its transform and is not simulated; see RigidBody::SetKinematic.
    bool kinematic = false;
    bool useGravity = true;
    // Exponential slow-down rates per second: a drag of k leaves e^-k of the speed after one second.
    float linearDrag = 0.0F;
    float angularDrag = 0.05F;
    // Off: the body passes through others and others pass through it.
    bool detectCollisions = true;
    // Below both speeds (units per second, radians per second) for two seconds the body falls asleep
    // until something touches or moves it.
    float sleepLinearSpeed = 0.01F;
    float sleepAngularSpeed = 0.01F;
};

} // namespace Korvale::Engine
