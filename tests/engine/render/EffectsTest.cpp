/*
 * Runs trails, particle systems and sprites on a headless engine and checks the counts and meshes
 * that come out. The tests add one component to the fixture's scene, then either step frames so
 * that it ages and emits, or set it up and ask for its geometry at once. PrepareMesh is the way
 * from component to geometry: it takes the shared view and returns a mesh that reflects the
 * settings at the time of the call.
 */
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture.h"
#include "engine/render/TrailRenderer.h"
#include "engine/scene/Scene.h"
#include "support/HeadlessEngine.h"

#include <gtest/gtest.h>

namespace Korvale::Engine
{
namespace
{

// Effects advance with the frames the null renderer draws, by the scene's scaled frame time.
class EffectsTest : public ::testing::Test
{
protected:
    EffectsTest()
        : scene(
              engine.OpenScene("Effects", [](Scene& s) { s.CreateObject("Camera").AddComponent<Camera>(); }))
    {
    }

    // Members are initialised in the order of declaration, and the constructor obtains the scene
    // from the engine, so the engine has to stay above it.
    Testing::HeadlessEngine engine;
    Scene& scene;
    const ViewInfo view{};
};

TEST_F(EffectsTest, ATrailRecordsItsPathAndForgetsPointsOlderThanItsTime)
{
    SceneObject& head = scene.CreateObject("Head");
    auto& trail = head.AddComponent<TrailRenderer>();
    trail.SetTime(0.5F);
    trail.SetMinVertexDistance(0.1F);
    trail.SetColorGradient(Gradient({{0, {1, 0, 0, 1}}, {1, {0, 0, 1, 1}}}, {{0, 1}, {1, 0}}));

    // One unit per frame is ten times the minimum vertex distance of 0.1, so each frame records a
    // new point.
    for (int frame = 0; frame < 12; ++frame)
    {
        head.GetTransform().SetLocalPosition({static_cast<float>(frame), 0, 10});
        engine.RunFrame();
    }
    // Twelve frames of 1/60 s: all points are younger than half a second.
    EXPECT_EQ(trail.PointCount(), 12U);
    EXPECT_EQ(trail.PointPosition(0), (Vector3{0, 0, 10}));
    const Mesh* ribbon = trail.PrepareMesh(view);
    ASSERT_NE(ribbon, nullptr);
    // The ribbon has two vertices per point, one on each side: 12 × 2 = 24.
    EXPECT_EQ(ribbon->Vertices().size(), 24U);
    // The head is new and red and opaque; the tail is older, bluer and fainter.
    EXPECT_EQ(ribbon->Colors().back(), (Color{1, 0, 0, 1}));
    // Points run from oldest to newest, so the front of the colours is the tail and the back is
    // the head. Inequalities are enough here, as the exact fade of the tail is not what is tested.
    EXPECT_LT(ribbon->Colors().front().a, 1.0F);
    EXPECT_GT(ribbon->Colors().front().b, 0.0F);

    trail.SetEmitting(false);
    // Forty frames last about 0.67 s, longer than the trail's 0.5 s, so even the newest point
    // expires.
    engine.RunFrames(40);
    EXPECT_EQ(trail.PointCount(), 0U) << "stopping lets the ribbon fade out";

    trail.SetEmitting(true);
    // The head has not moved since the first loop. The first frame records a point because the
    // trail is empty, and the next two add none because a distance of 0 is below 0.1.
    engine.RunFrames(3);
    EXPECT_EQ(trail.PointCount(), 1U) << "a resting head records one point";
    trail.Clear();
    EXPECT_EQ(trail.PointCount(), 0U);
    // With no points there is no mesh at all, so callers have to check for null before drawing.
    EXPECT_EQ(trail.PrepareMesh(view), nullptr);
}

TEST_F(EffectsTest, ParticlesAreEmittedAtTheRateTimesTheMultiplierWhilePlaying)
{
    auto& particles = scene.CreateObject("Rain").AddComponent<ParticleSystem>();
    // Ten seconds outlast the two that are simulated, so no particle dies and the count shows
    // emission alone.
    particles.SetStartLifetime(10.0F);
    particles.SetEmissionRate(2.0F);
    particles.SetEmissionRateMultiplier(10.0F);

    engine.RunFrames(60);
    // 2 per second × 10 × 1 s = 20. The tolerance of one allows for rounding where frame times add
    // up to a whole particle.
    EXPECT_NEAR(static_cast<double>(particles.ParticleCount()), 20.0, 1.0);

    particles.Stop();
    engine.RunFrames(60);
    EXPECT_NEAR(static_cast<double>(particles.ParticleCount()), 20.0, 1.0) << "stopped particles live on";
    particles.Clear();
    EXPECT_EQ(particles.ParticleCount(), 0U);
}

TEST_F(EffectsTest, ASingleEmitLandsAtItsPointWithItsColourUnlessTheShapeIsApplied)
{
    SceneObject& object = scene.CreateObject("Touch");
    object.GetTransform().SetLocalPosition({5, 5, 5});
    auto& particles = object.AddComponent<ParticleSystem>();
    // With no timed emission and no frames run, the list holds just the particles emitted below,
    // still at their starting positions.
    particles.SetEmissionRate(0.0F);
    particles.SetShape(ParticleShape::Box);
    particles.SetShapeScale({4, 0, 0});

    ParticleSystem::EmitParams params;
    params.position = {1, 2, 3};
    params.color = {0, 1, 0, 1};
    particles.Emit(params);
    // The same parameters are reused, so the flag is the only difference between the first
    // particle and the twenty that follow.
    params.applyShapeToPosition = true;
    for (int i = 0; i < 20; ++i)
    {
        particles.Emit(params);
    }

    ASSERT_EQ(particles.ParticleCount(), 21U);
    // The object stands at (5, 5, 5), yet the particle is exactly where the parameters put it:
    // neither the object's position nor the shape is added.
    EXPECT_EQ(particles.Particles()[0].position, (Vector3{1, 2, 3}));
    EXPECT_EQ(particles.Particles()[0].color, (Color{0, 1, 0, 1}));
    float spread = 0.0F;
    for (const auto& particle : particles.Particles())
    {
        // Measured from the requested x of 1. A box 4 wide shifts a particle by at most 2 to
        // either side.
        spread = std::max(spread, std::abs(particle.position.x - 1.0F));
        EXPECT_FLOAT_EQ(particle.position.y, 2.0F) << "the shape's scale is 0 along y";
    }
    // Positions are random, so this lower bound is a matter of odds: twenty offsets spread over -2
    // to 2 will hardly all stay within 0.5.
    EXPECT_GT(spread, 0.5F);
    EXPECT_LE(spread, 2.0F);
}

TEST_F(EffectsTest, TheShapeScaleWidensTimedEmissionAndTheCountStopsAtTheMaximum)
{
    auto& particles = scene.CreateObject("Snow").AddComponent<ParticleSystem>();
    particles.SetShape(ParticleShape::Box);
    particles.SetShapeScale({10, 0, 0});
    // Without speed the particles stay where they were emitted, so their x shows the shape's width
    // and nothing else.
    particles.SetStartSpeed(0.0F);
    particles.SetStartLifetime(100.0F);
    particles.SetMaxParticles(50);
    particles.SetEmissionRate(600.0F);

    // Half a second at 600 per second would give 300 particles, six times the maximum of 50.
    engine.RunFrames(30);
    ASSERT_EQ(particles.ParticleCount(), 50U);
    float widest = 0.0F;
    for (const auto& particle : particles.Particles())
    {
        widest = std::max(widest, std::abs(particle.position.x));
    }
    EXPECT_GT(widest, 3.0F);
    EXPECT_LE(widest, 5.0F);
}

TEST_F(EffectsTest, ParticlesDrawAsQuadsOrAsCopiesOfTheirMesh)
{
    auto& particles = scene.CreateObject("Rings").AddComponent<ParticleSystem>();
    particles.SetEmissionRate(0.0F);
    particles.SetPlayOnStart(false);
    // Emitting by hand works although the system was told not to play on start. Three particles of
    // four corners each give the 12 vertices below.
    particles.Emit(3);
    ASSERT_EQ(particles.PrepareMesh(view)->Vertices().size(), 12U);

    const auto cube = Mesh::CreateCube();
    particles.SetRenderMode(ParticleRenderMode::Mesh);
    particles.SetRenderMesh(cube);
    const Mesh* drawn = particles.PrepareMesh(view);
    // Each particle gets a full copy of the cube: 3 × 24 = 72 vertices and 3 × 36 = 108 indices.
    EXPECT_EQ(drawn->Vertices().size(), 3 * cube->Vertices().size());
    EXPECT_EQ(drawn->Indices().size(), 3 * cube->Indices().size());
}

TEST_F(EffectsTest, ATiledSpriteRepeatsItsPictureOverItsSize)
{
    auto& sprite = scene.CreateObject("Ground").AddComponent<SpriteRenderer>();
    // At 100 pixels per unit, 50 × 100 pixels measure 0.5 × 1 units. Until a size is set, Size
    // returns this natural size.
    sprite.SetSprite(std::make_shared<Texture>(50, 100), 100);
    EXPECT_EQ(sprite.SpriteSize(), (Vector2{0.5F, 1.0F}));
    EXPECT_EQ(sprite.Size(), sprite.SpriteSize());
    EXPECT_EQ(sprite.PrepareMesh(view)->Vertices().size(), 4U);

    sprite.SetDrawMode(SpriteDrawMode::Tiled);
    // 1.25 / 0.5 = 2.5 columns, rounded up to three, and 2 / 1 = 2 rows.
    sprite.SetSize({1.25F, 2.0F});
    const Mesh* tiles = sprite.PrepareMesh(view);
    // Three columns (the last one half a tile) by two rows.
    EXPECT_EQ(tiles->Vertices().size(), 6U * 4U);
    // Extents are half sizes: 1.25 / 2 = 0.625. A last column left uncut would give 0.75.
    EXPECT_FLOAT_EQ(tiles->GetBounds().extents.x, 0.625F);
    float lastU = 0.0F;
    for (const Vector2 uv : tiles->TextureCoordinates())
    {
        lastU = std::max(lastU, uv.x);
    }
    // Every tile has texture coordinates of its own, so u ends at 1 instead of running on to 2.5
    // across the sprite.
    EXPECT_FLOAT_EQ(lastU, 1.0F);
}

} // namespace
} // namespace Korvale::Engine
