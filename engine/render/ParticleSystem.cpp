/*
 * Simulates particles and turns the live ones into a single mesh that is rebuilt on each
 * PrepareMesh call. Simulate moves and ages the particles, removes the expired ones and then emits
 * what the rate owes through Emit, ShapePoint and Spawn, so those newborns first move on the next
 * step. All of it depends on the simulation space: world particles are stored in world
 * coordinates, local ones in the object's own, and emission and drawing have to agree on which it
 * is.
 */
#include "engine/render/ParticleSystem.h"

#include "engine/scene/SceneObject.h"

#include <algorithm>
#include <cmath>

namespace Korvale::Engine
{
namespace
{

constexpr float GRAVITY = 9.81F;

} // namespace

ParticleSystem::ParticleSystem()
{
    particles.reserve(maxParticles);
}

void ParticleSystem::Play()
{
    // Stop sets this too, so Simulate does not start a system by itself once it has been played or
    // stopped.
    started = true;
    // Playing a system that already plays changes nothing: no second burst, and the fraction of a
    // particle still owed is kept.
    if (!playing)
    {
        playing = true;
        emissionDebt = 0.0F;
        Emit(burstCount);
    }
}

void ParticleSystem::Stop()
{
    started = true;
    playing = false;
}

void ParticleSystem::Clear()
{
    particles.clear();
}

void ParticleSystem::SetMaxParticles(std::size_t count)
{
    maxParticles = count;
    particles.reserve(maxParticles);
    // A lower limit drops the particles at the end of the list, which are the latest ones, because
    // Spawn appends and removal keeps the order.
    if (particles.size() > maxParticles)
    {
        particles.resize(maxParticles);
    }
}

void ParticleSystem::SetStartDirection(Vector3 direction, float spread)
{
    startDirection = direction.Normalized();
    directionSpread = std::clamp(spread, 0.0F, 1.0F);
}

float ParticleSystem::NextRandom()
{
    // A xorshift step. The state must not be zero, since it would then stay zero for good;
    // SetRandomSeed turns 0 into 1 for that reason. The upper 24 bits fit a float exactly, so the
    // result lies from 0 up to but not including 1.
    random ^= random << 13;
    random ^= random >> 17;
    random ^= random << 5;
    return static_cast<float>(random >> 8) / static_cast<float>(1U << 24);
}

Vector3 ParticleSystem::RandomInUnitSphere()
{
    // Draws points in the cube from -1 to 1 until one lies inside the sphere, which keeps them
    // evenly spread. About half of the draws pass, so the number of random values used varies from
    // call to call.
    for (;;)
    {
        const Vector3 candidate{NextRandom() * 2 - 1, NextRandom() * 2 - 1, NextRandom() * 2 - 1};
        if (Vector3::Dot(candidate, candidate) <= 1.0F)
        {
            return candidate;
        }
    }
}

// Returns a point already multiplied by the shape scale and overwrites `direction` with the
// direction of flight. Both are in the object's local axes; the callers turn them into world
// space.
Vector3 ParticleSystem::ShapePoint(Vector3& direction)
{
    Vector3 local;
    direction = startDirection;
    switch (shape)
    {
    case ParticleShape::Point:
        break;
    case ParticleShape::Sphere:
        local = RandomInUnitSphere() * 0.5F;
        direction = local.Normalized();
        // The very centre of the sphere has no outward direction, so the start direction stands
        // in.
        if (direction == Vector3{})
        {
            direction = startDirection;
        }
        break;
    case ParticleShape::Box:
        local = {NextRandom() - 0.5F, NextRandom() - 0.5F, NextRandom() - 0.5F};
        break;
    }
    if (directionSpread > 0.0F)
    {
        // A spread of 0.25 mixes 0.75 of the direction with 0.25 of a random unit vector; at 1
        // only the random part is left.
        direction =
            (direction * (1.0F - directionSpread) + RandomInUnitSphere().Normalized() * directionSpread)
                .Normalized();
    }
    return Vector3::Scale(local, shapeScale);
}

void ParticleSystem::Spawn(Vector3 position, Vector3 velocity, Color color, float size, float lifetime)
{
    // A full system ignores new particles rather than replacing old ones.
    if (particles.size() >= maxParticles || lifetime <= 0.0F)
    {
        return;
    }
    particles.push_back({position, velocity, color, size, lifetime, 0.0F});
}

void ParticleSystem::Emit(int count)
{
    const Transform& transform = Owner().GetTransform();
    const bool world = space == SimulationSpace::World;
    const Matrix4x4 toWorld = world ? transform.LocalToWorldMatrix() : Matrix4x4{};
    for (int i = 0; i < count && particles.size() < maxParticles; ++i)
    {
        Vector3 direction;
        const Vector3 local = ShapePoint(direction);
        // The position goes through the whole matrix, scale included, but the flight is only
        // rotated, so scaling the object does not change the speed.
        const Vector3 position = world ? toWorld.MultiplyPoint(local) : local;
        const Vector3 flight = (world ? transform.Rotation() * direction : direction) * startSpeed;
        Spawn(position, flight, startColor, startSize, startLifetime);
    }
}

void ParticleSystem::Emit(const EmitParams& params)
{
    Vector3 position = params.position;
    Vector3 direction = startDirection;
    if (params.applyShapeToPosition)
    {
        const Vector3 offset = ShapePoint(direction);
        // The given position is in simulation space already, so only the shape's offset is
        // rotated. Unlike in timed emission, the object's scale does not affect it.
        position = position +
                   (space == SimulationSpace::World ? Owner().GetTransform().Rotation() * offset : offset);
    }
    // A velocity given by the caller is used as it is: neither rotated nor multiplied by the start
    // speed.
    const Vector3 flight = params.velocity.value_or(
        (space == SimulationSpace::World ? Owner().GetTransform().Rotation() * direction : direction) *
        startSpeed);
    Spawn(position, flight, params.color, params.size.value_or(startSize),
          params.lifetime.value_or(startLifetime));
}

void ParticleSystem::Simulate(float deltaTime)
{
    if (!started && playOnStart)
    {
        Play();
    }
    const Vector3 gravity{0, -GRAVITY * gravityModifier * deltaTime, 0};
    for (Particle& particle : particles)
    {
        particle.age += deltaTime;
        // The velocity changes before the position does. With a gravity modifier of 1 and a step
        // of 0.1 s, a resting particle reaches -0.981 and moves by -0.0981 in the same step.
        particle.velocity = particle.velocity + gravity;
        particle.position = particle.position + particle.velocity * deltaTime;
    }
    // Expired particles go before the emission below, so their places are free for the new ones.
    std::erase_if(particles, [](const Particle& particle) { return particle.age >= particle.lifetime; });
    if (playing)
    {
        // The debt carries fractions between steps. At 10 a second and steps of 0.016 s it grows
        // by 0.16, so the seventh step reaches 1.12, emits one particle and keeps 0.12.
        emissionDebt += std::max(0.0F, emissionRate * emissionRateMultiplier) * deltaTime;
        const int due = static_cast<int>(emissionDebt);
        emissionDebt -= static_cast<float>(due);
        Emit(due);
    }
}

const Mesh* ParticleSystem::PrepareMesh(const ViewInfo& worldView)
{
    mesh.Clear();
    if (particles.empty())
    {
        return nullptr;
    }
    // Local particles are drawn through the object's matrix, so they face the camera in its space.
    ViewInfo view = worldView;
    if (space == SimulationSpace::Local)
    {
        const Quaternion toLocal = Owner().GetTransform().Rotation().Inverse();
        view.right = toLocal * worldView.right;
        view.up = toLocal * worldView.up;
        view.forward = toLocal * worldView.forward;
    }
    // Without a mesh, or with one that has no vertices, mesh mode falls back to quads.
    const bool asMesh =
        renderMode == ParticleRenderMode::Mesh && renderMesh && !renderMesh->Vertices().empty();
    for (const Particle& particle : particles)
    {
        const float life =
            particle.lifetime > 0.0F ? std::clamp(particle.age / particle.lifetime, 0.0F, 1.0F) : 1.0F;
        const Color color =
            colorOverLifetime ? particle.color * colorOverLifetime->Evaluate(life) : particle.color;
        const float size = particle.size * (sizeOverLifetime ? sizeOverLifetime->Evaluate(life) : 1.0F);
        // All particles share one mesh, so each one's indices are offset by the number of vertices
        // before it.
        const auto base = static_cast<std::uint32_t>(mesh.Vertices().size());
        if (asMesh)
        {
            const Mesh& source = *renderMesh;
            const auto& sourceColors = source.Colors();
            const auto& sourceUvs = source.TextureCoordinates();
            for (std::size_t v = 0; v < source.Vertices().size(); ++v)
            {
                const Vector3 p = source.Vertices()[v] * size;
                // The source's x and y follow the camera's right and up axes, and its z points
                // back towards the viewer.
                mesh.Vertices().push_back(particle.position + view.right * p.x + view.up * p.y -
                                          view.forward * p.z);
                mesh.Colors().push_back(v < sourceColors.size() ? color * sourceColors[v] : color);
                mesh.TextureCoordinates().push_back(v < sourceUvs.size() ? sourceUvs[v] : Vector2{});
                mesh.Normals().push_back(-view.forward);
            }
            for (const std::uint32_t index : source.Indices())
            {
                mesh.Indices().push_back(base + index);
            }
            continue;
        }
        // The size is the full edge length: a quad of size 0.1 reaches 0.05 to each side of the
        // particle.
        const Vector3 right = view.right * (size * 0.5F);
        const Vector3 up = view.up * (size * 0.5F);
        mesh.Vertices().insert(mesh.Vertices().end(),
                               {particle.position - right - up, particle.position - right + up,
                                particle.position + right + up, particle.position + right - up});
        mesh.Colors().insert(mesh.Colors().end(), 4, color);
        mesh.TextureCoordinates().insert(mesh.TextureCoordinates().end(), {{0, 0}, {0, 1}, {1, 1}, {1, 0}});
        mesh.Normals().insert(mesh.Normals().end(), 4, -view.forward);
        mesh.Indices().insert(mesh.Indices().end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    }
    return &mesh;
}

} // namespace Korvale::Engine
