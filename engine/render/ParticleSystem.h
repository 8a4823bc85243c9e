#pragma once

// A particle effect: it emits particles at a rate over time (times a multiplier) and in bursts when
// it starts playing, from a shape around the object scaled by the shape scale, and single particles
// on request (at a given point with a given colour, ignoring the shape unless asked). Particles move
// with their velocity and gravity, change colour and size over their lifetime and are drawn as quads
// facing the camera or as copies of a mesh. Stop ends the emission and lets the particles live on;
// Clear removes them. Room for the maximum count is made when it is set, so playing allocates
// nothing once every particle has been drawn once.

#include "engine/render/AnimationCurve.h"
#include "engine/render/Drawable.h"
#include "engine/render/Gradient.h"
#include "engine/render/Mesh.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace Korvale::Engine
{

enum class ParticleShape
{
    // Every particle starts at the object's position and flies along the start direction.
    Point,
    // From inside a sphere of radius 0.5 (times the shape scale), flying outwards.
    Sphere,
    // From inside a unit box (times the shape scale), flying along the start direction.
    Box,
};

enum class ParticleRenderMode
{
    Billboard,
    Mesh,
};

enum class SimulationSpace
{
    // Particles stay where they were emitted when the object moves.
    World,
    // Particles move with the object.
    Local,
};

class ParticleSystem final : public Drawable
{
public:
    struct Particle
    {
        Vector3 position;
        Vector3 velocity;
        Color color;
        float size = 1.0F;
        float lifetime = 1.0F;
        float age = 0.0F;
    };

    // One particle on request. The position is in the simulation space; without a velocity, size
    // or lifetime the start values are used.
    struct EmitParams
    {
        Vector3 position;
        Color color{1, 1, 1, 1};
        std::optional<Vector3> velocity;
        std::optional<float> size;
        std::optional<float> lifetime;
        // Adds a point of the shape to the position, as timed emission does.
        bool applyShapeToPosition = false;
    };

    static constexpr std::size_t DEFAULT_MAX_PARTICLES = 256;

    ParticleSystem();

    void Play();
    // Ends emission; particles already out live on.
    void Stop();
    void Clear();
    bool IsPlaying() const { return playing; }
    std::size_t ParticleCount() const { return particles.size(); }
    const std::vector<Particle>& Particles() const { return particles; }
    // A system plays on its first frame unless it was stopped or played before.
    void SetPlayOnStart(bool value) { playOnStart = value; }

    // Emits `count` particles from the shape with the start values.
    void Emit(int count);
    void Emit(const EmitParams& params);

    Color StartColor() const { return startColor; }
    void SetStartColor(Color value) { startColor = value; }
    float StartLifetime() const { return startLifetime; }
    void SetStartLifetime(float seconds) { startLifetime = seconds; }
    float StartSpeed() const { return startSpeed; }
    void SetStartSpeed(float value) { startSpeed = value; }
    float StartSize() const { return startSize; }
    void SetStartSize(float value) { startSize = value; }
    // Local direction of flight for the point and box shapes, and how much it spreads (0 none, 1
    // any direction).
    void SetStartDirection(Vector3 direction, float spread = 0.0F);
    float GravityModifier() const { return gravityModifier; }
    void SetGravityModifier(float value) { gravityModifier = value; }

    // Particles a second while playing: the rate times the multiplier.
    float EmissionRate() const { return emissionRate; }
    void SetEmissionRate(float perSecond) { emissionRate = perSecond; }
    float EmissionRateMultiplier() const { return emissionRateMultiplier; }
    void SetEmissionRateMultiplier(float value) { emissionRateMultiplier = value; }
    int BurstCount() const { return burstCount; }
    void SetBurstCount(int count) { burstCount = count; }

    ParticleShape Shape() const { return shape; }
    void SetShape(ParticleShape value) { shape = value; }
    Vector3 ShapeScale() const { return shapeScale; }
    void SetShapeScale(Vector3 value) { shapeScale = value; }
    SimulationSpace Space() const { return space; }
    void SetSimulationSpace(SimulationSpace value) { space = value; }

    std::size_t MaxParticles() const { return maxParticles; }
    void SetMaxParticles(std::size_t count);
    // Multiplies the start colour over a particle's life (0 born, 1 gone).
    void SetColorOverLifetime(std::optional<Gradient> gradient) { colorOverLifetime = std::move(gradient); }
    // Multiplies the start size over a particle's life.
    void SetSizeOverLifetime(std::optional<AnimationCurve> curve) { sizeOverLifetime = std::move(curve); }

    ParticleRenderMode RenderMode() const { return renderMode; }
    void SetRenderMode(ParticleRenderMode mode) { renderMode = mode; }
    // The mesh each particle is drawn as in mesh mode, in its XY plane facing the camera.
    void SetRenderMesh(std::shared_ptr<Mesh> value) { renderMesh = std::move(value); }
    const std::shared_ptr<Mesh>& RenderMesh() const { return renderMesh; }
    void SetRandomSeed(std::uint32_t seed) { random = seed != 0 ? seed : 1; }

    void Simulate(float deltaTime) override;
    bool HasEffects() const override { return true; }
    const Mesh* PrepareMesh(const ViewInfo& view) override;
    bool HasWorldSpaceVertices() const override { return space == SimulationSpace::World; }
    bool FacesCamera() const override { return true; }
    DefaultLook Look() const override { return DefaultLook::Transparent; }

private:
    float NextRandom();
    Vector3 RandomInUnitSphere();
    void Spawn(Vector3 position, Vector3 velocity, Color color, float size, float lifetime);
    Vector3 ShapePoint(Vector3& direction);

    bool playing = false;
    bool playOnStart = true;
    bool started = false;
    float emissionDebt = 0.0F;
    Color startColor{1, 1, 1, 1};
    float startLifetime = 1.0F;
    float startSpeed = 1.0F;
    float startSize = 0.1F;
    Vector3 startDirection{0, 1, 0};
    float directionSpread = 0.0F;
    float gravityModifier = 0.0F;
    float emissionRate = 10.0F;
    float emissionRateMultiplier = 1.0F;
    int burstCount = 0;
    ParticleShape shape = ParticleShape::Point;
    Vector3 shapeScale{1, 1, 1};
    SimulationSpace space = SimulationSpace::World;
    std::size_t maxParticles = DEFAULT_MAX_PARTICLES;
    std::optional<Gradient> colorOverLifetime;
    std::optional<AnimationCurve> sizeOverLifetime;
    ParticleRenderMode renderMode = ParticleRenderMode::Billboard;
    std::shared_ptr<Mesh> renderMesh;
    std::uint32_t random = 0x9E3779B9U;
    std::vector<Particle> particles;
    Mesh mesh;
};

} // namespace Korvale::Engine
