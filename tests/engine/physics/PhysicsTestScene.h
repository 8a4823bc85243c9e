#pragma once

// A scene for physics tests: a physics world stepped by hand, and a helper that puts a rigid body on
// a new object. The world is declared first so that it outlives the scene's bodies.

#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "support/HeadlessEngine.h"

#include <bit>
#include <cstdint>
#include <string>

namespace Korvale::Engine
{

class PhysicsTestScene
{
public:
    PhysicsTestScene()
        : scene(engine.OpenScene("Physics", [](Scene&) {}))
    {
    }

    RigidBody& AddBody(const std::string& name, Vector3 position, const RigidBodySettings& settings = {})
    {
        SceneObject& object = scene.CreateObject(name);
        object.GetTransform().SetLocalPosition(position);
        return object.AddComponent<RigidBody>(world, settings);
    }

    // Runs whole frames of `steps` fixed steps each.
    void RunSteps(int count, float steps = 1.0F)
    {
        for (int i = 0; i < count; ++i)
        {
            world.Step(steps * world.FixedStep());
        }
    }

    PhysicsWorld world;
    Testing::HeadlessEngine engine;
    Scene& scene;
};

inline Vector3 PositionOf(const RigidBody& body)
{
    return body.Owner().GetTransform().Position();
}

inline Quaternion RotationOf(const RigidBody& body)
{
    return body.Owner().GetTransform().Rotation();
}

// FNV-1a over the bit patterns, so that two poses hash alike only when they are bit for bit the same.
inline std::uint64_t HashFloats(std::uint64_t hash, std::initializer_list<float> values)
{
    for (float value : values)
    {
        const auto bits = std::bit_cast<std::uint32_t>(value);
        for (int shift = 0; shift < 32; shift += 8)
        {
            hash = (hash ^ ((bits >> shift) & 0xFFU)) * 1099511628211ULL;
        }
    }
    return hash;
}

} // namespace Korvale::Engine
