/*
 * Checks how a weather effect turns its settings, the camera's view and a section's colour and
 * intensity into a particle system's rate, place, width and tint. The fixture opens a headless
 * scene with a camera, and Make puts a rain controller into it from a template. Tests then hand
 * over a look with UpdateConfig, advance time with RunFrame, call PerformUpdate and read the
 * particle system back. RunFrame comes before PerformUpdate in each step, since the update takes
 * its progress from the engine's time.
 */
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/SceneObject.h"
#include "library/scene/effects/RainParticleSystemController.h"
#include "library/scene/effects/SnowParticleSystemController.h"
#include "library/utils/Exceptions.h"
#include "support/HeadlessEngine.h"

#include <cmath>
#include <gtest/gtest.h>
#include <numbers>

namespace Korvale::Library::Scene::Effects
{
namespace
{

// Shared by the camera and the expected sizes below, so the two cannot drift apart.
constexpr float FIELD_OF_VIEW = 40.0F;

class WeatherParticleSystemControllerTest : public testing::Test
{
protected:
    WeatherParticleSystemControllerTest()
    {
        Engine::SceneObject& cameraObject = scene.CreateObject("Camera");
        cameraObject.GetTransform().SetLocalPosition({1, 2, -15});
        camera.SetFieldOfView(FIELD_OF_VIEW);
        camera.SetPixelSize({1280, 720});
    }

    // The distance is fixed at 10 because the placement test works out its expected height and
    // width from that number.
    static WeatherParticleSystemController::Settings Rates(float low, float high)
    {
        WeatherParticleSystemController::Settings settings;
        settings.minEmissionRate = low;
        settings.maxEmissionRate = high;
        settings.distanceFromCamera = 10.0F;
        return settings;
    }

    // The cast is unchecked. It holds because the template comes from the rain controller; a
    // template with an unrelated controller would make it undefined behaviour.
    WeatherParticleSystemController& Make(const WeatherParticleSystemController::Settings& settings)
    {
        return static_cast<WeatherParticleSystemController&>(ParticleSystemController::InstantiateInScene(
            RainParticleSystemController::CreateTemplate("Rain", settings, {}, nullptr), &camera));
    }

    // The order of these members counts: the scene is opened by the engine and the camera is
    // created in the scene, each while the fixture is being built.
    Testing::HeadlessEngine engine;
    Engine::Scene& scene = engine.OpenScene("Scene", [](Engine::Scene&) {});
    Engine::Camera& camera = scene.CreateObject("Main Camera").AddComponent<Engine::Camera>();
};

TEST_F(WeatherParticleSystemControllerTest, TheIntensityPicksTheEmissionRateBetweenTheLowestAndHighestClamped)
{
    const WeatherParticleSystemController& rain = Make(Rates(10, 30));
    struct Case
    {
        float intensity;
        float rate;
    };
    // The rate is low + intensity * (high - low), so 0.25 gives 10 + 0.25 * 20 = 15. Intensities
    // outside 0 to 1 are clamped first: -0.5 gives 10 and 1.5 gives 30.
    for (const Case c :
         {Case{0.5F, 20}, Case{0, 10}, Case{1, 30}, Case{-0.5F, 10}, Case{1.5F, 30}, Case{0.25F, 15}})
    {
        EXPECT_FLOAT_EQ(rain.EmissionRateFor(c.intensity), c.rate) << "intensity " << c.intensity;
    }
}

TEST_F(WeatherParticleSystemControllerTest, TheEmitterStandsAlongTheTopOfTheViewAndSpansItsWidthOnAnyScreen)
{
    auto settings = Rates(0, 10);
    settings.heightCoef = 1.1F;
    settings.widthCoef = 1.2F;
    WeatherParticleSystemController& rain = Make(settings);
    // Half the height of the view at distance 10: the field of view is vertical and in degrees, so
    // this is 10 * tan(20°), about 3.64. The emitter is expected at 3.64 * 1.1, about 4.0, and its
    // width is 2 * 3.64 * 1280 / 720 * 1.2, about 15.5, on the wide screen and about 4.9 on the
    // tall one.
    const float halfHeight = 10.0F * std::tan(FIELD_OF_VIEW / 2.0F * std::numbers::pi_v<float> / 180.0F);
    for (const Engine::Vector2 screen : {Engine::Vector2{1280, 720}, Engine::Vector2{1080, 1920}})
    {
        SCOPED_TRACE(testing::Message() << screen.x << "x" << screen.y);
        camera.SetPixelSize(screen);
        // Passing false shows that the emitter is fitted to the view even while the effect is not
        // running; the new pixel size is picked up by this call.
        rain.PerformUpdate(false);
        const Engine::Transform& transform = rain.Owner().GetTransform();
        EXPECT_NEAR(transform.LocalPosition().x, 0.0F, 1e-4F);
        EXPECT_NEAR(transform.LocalPosition().y, halfHeight * 1.1F, 1e-3F);
        EXPECT_NEAR(transform.LocalPosition().z, 10.0F, 1e-4F);
        EXPECT_NEAR(rain.ParticleSystem().ShapeScale().x, 2.0F * halfHeight * screen.x / screen.y * 1.2F,
                    1e-3F);
    }
}

TEST_F(WeatherParticleSystemControllerTest, ANewSectionsLookArrivesAtOnceOrOverItsTimeAndOnlyWhileRunning)
{
    WeatherParticleSystemController& rain = Make(Rates(0, 40));
    // With a time of zero the look is applied inside UpdateConfig, without waiting for an update:
    // 0.25 of the 0 to 40 range is 10.
    rain.UpdateConfig({{1, 0, 0, 1}, 0.25F}, 0.0F);
    EXPECT_EQ(rain.ParticleSystem().StartColor(), (Engine::Color{1, 0, 0, 1}));
    EXPECT_FLOAT_EQ(rain.ParticleSystem().EmissionRateMultiplier(), 10.0F);

    rain.UpdateConfig({{0, 0, 1, 0.5F}, 0.75F}, 2.0F);
    // Four frames of 0.25 make one second, half of the two-second change.
    const auto runSecond = [&](bool isRunning)
    {
        for (int frame = 0; frame < 4; ++frame)
        {
            engine.RunFrame(0.25);
            rain.PerformUpdate(isRunning);
        }
    };
    // Time that passes while not running is lost to the change, not saved up. Otherwise the next
    // second would finish it instead of reaching the middle.
    runSecond(false);
    EXPECT_FLOAT_EQ(rain.ParticleSystem().EmissionRateMultiplier(), 10.0F) << "not running: held";
    runSecond(true);
    // Halfway, red has gone from 1 to 0.5, blue from 0 to 0.5 and alpha from 1 to 0.75. The
    // intensity is midway between 0.25 and 0.75, so the rate is 0.5 * 40 = 20.
    const Engine::Color half = rain.ParticleSystem().StartColor();
    EXPECT_NEAR(half.r, 0.5F, 1e-4F);
    EXPECT_NEAR(half.b, 0.5F, 1e-4F);
    EXPECT_NEAR(half.a, 0.75F, 1e-4F);
    EXPECT_NEAR(rain.ParticleSystem().EmissionRateMultiplier(), 20.0F, 1e-3F);
    runSecond(true);
    // The colour is compared exactly here: at the end of its time the change lands on the target
    // itself, not on a rounded sum of steps.
    EXPECT_EQ(rain.ParticleSystem().StartColor(), (Engine::Color{0, 0, 1, 0.5F}));
    EXPECT_FLOAT_EQ(rain.ParticleSystem().EmissionRateMultiplier(), 30.0F);
}

TEST_F(WeatherParticleSystemControllerTest, RainAndSnowFallFromTheTopOfTheViewAtTheirRate)
{
    WeatherParticleSystemController::Look look;
    look.startSpeed = 2.0F;
    // The lifetime is longer than the two simulated seconds, so no particle dies and the count
    // equals the number born.
    look.startLifetime = 10.0F;
    for (const bool snow : {false, true})
    {
        SCOPED_TRACE(snow ? "snow" : "rain");
        const Engine::SceneTemplate effect =
            snow ? SnowParticleSystemController::CreateTemplate("Snow", Rates(0, 20), look, nullptr)
                 : RainParticleSystemController::CreateTemplate("Rain", Rates(0, 20), look, nullptr);
        auto& weather = static_cast<WeatherParticleSystemController&>(
            ParticleSystemController::InstantiateInScene(effect, &camera));
        weather.UpdateConfig({{1, 1, 1, 1}, 0.5F}, 0.0F);
        const float top = weather.Owner().GetTransform().Position().y;
        for (int frame = 0; frame < 20; ++frame)
        {
            engine.RunFrame(0.1);
            weather.PerformUpdate(true);
        }
        // Ten a second for two seconds; each has fallen since it was born.
        EXPECT_NEAR(static_cast<float>(weather.ParticleSystem().ParticleCount()), 20.0F, 2.0F);
        // This loop would pass on an empty list; the count above is what guarantees there are
        // particles to check. The small margin admits one that was born at the top just now.
        for (const auto& particle : weather.ParticleSystem().Particles())
        {
            EXPECT_LE(particle.position.y, top + 1e-3F);
        }
    }
}

TEST_F(WeatherParticleSystemControllerTest, AnEffectNeedsACameraAndATemplateWithAController)
{
    const Engine::SceneTemplate rain =
        RainParticleSystemController::CreateTemplate("Rain", Rates(0, 1), {}, nullptr);
    try
    {
        ParticleSystemController::InstantiateInScene(rain, nullptr);
        // FAIL leaves the test at once, so the second half is not reached if the missing camera is
        // accepted.
        FAIL() << "no camera was accepted";
    }
    catch (const Utils::ArgumentNullException& failure)
    {
        EXPECT_EQ(failure.ParamName(), "sceneCamera");
    }
    // The camera is valid this time and the root does have a particle system, so the controller is
    // the one thing absent.
    const Engine::SceneTemplate bare{"Bare", [](Engine::SceneObject& root)
                                     {
                                         root.AddComponent<Engine::ParticleSystem>();
                                     }};
    EXPECT_THROW(ParticleSystemController::InstantiateInScene(bare, &camera),
                 Utils::InvalidOperationException);
}

} // namespace
} // namespace Korvale::Library::Scene::Effects
