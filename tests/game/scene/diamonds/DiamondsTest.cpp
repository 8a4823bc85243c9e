/*
 * Checks the diamond rules piece by piece, without playing a level. The emitter's two static
 * decisions are tested as tables of inputs and results: first whether a beat offers a candidate at
 * a given time, then whether that candidate becomes a diamond. The fixture builds one real diamond
 * with simple durations and straight-line curves, so that its clock, scale and particles can be
 * worked out by hand. Its tests activate the diamond, advance it with Run, and then collect or
 * deactivate it.
 */
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "game/level/LevelSection.h"
#include "game/scene/diamonds/DiamondController.h"
#include "game/scene/diamonds/DiamondsEmitter.h"
#include "game/scene/planet/PlanetController.h"
#include "library/utils/Exceptions.h"
#include "support/HeadlessEngine.h"

#include <gtest/gtest.h>

namespace Korvale::Tavrine::Game::Scene::Diamonds
{
namespace
{

using Window = DiamondsEmitter::EmissionWindow;

// A pulse of 4 s over a 16 s section, a diamond growing for 1 s and staying for 1 s: each beat's
// diamond starts between 1.5 s and 0.5 s before it.
constexpr Window WINDOW{4.0F, 16.0F, 1.0F, 1.0F};

// Beats lie at multiples of the period, and the resolved index is the last beat already decided,
// with -1 for none. For the beat at 4 s the useful span runs from 4 - 1.5 = 2.5 s up to, but not
// including, 3.5 s. Before it the beat stays open; from 3.5 s it is marked resolved without a
// candidate.
TEST(DiamondsEmitterTest, EachBeatIsOfferedOnceWhenItsDiamondCanStillGrowInTime)
{
    struct Case
    {
        const char* what;
        float time;
        Window window;
        // Passed in and out by reference in the tested call, so each case states the value before
        // and the value expected after.
        int resolvedBefore;
        bool candidate;
        float emissionTime;
        int resolvedAfter;
    };
    // A cycle's length in periods is rounded to a whole number of beats, and the table pins what
    // happens to halves: 10 / 4 = 2.5 gives 2 beats, but 14 / 4 = 3.5 gives 4. At 7 s the beat at
    // 8 s is therefore the last in the first cycle and gets no diamond, while in the second it is
    // an ordinary beat and gets one.
    const Case cases[] = {
        {"too early: the beat stays open", 2.0F, WINDOW, -1, false, 0.0F, -1},
        {"the first moment it can grow in full", 2.5F, WINDOW, -1, true, 4.0F, 1},
        {"half grown on arrival", 3.0F, WINDOW, -1, true, 4.0F, 1},
        {"too late: it would not be in the middle of its stay", 3.5F, WINDOW, -1, false, 0.0F, 1},
        {"a beat already offered", 3.0F, WINDOW, 1, false, 0.0F, 1},
        {"the next beat", 6.6F, WINDOW, 1, true, 8.0F, 2},
        {"the section's last beat never has one", 14.8F, WINDOW, 3, false, 0.0F, 4},
        {"a cycle of 2.5 periods has two beats, the second its last",
         7.0F,
         {4.0F, 10.0F, 1.0F, 1.0F},
         1,
         false,
         0.0F,
         2},
        {"a cycle of 3.5 periods has four beats", 7.0F, {4.0F, 14.0F, 1.0F, 1.0F}, 1, true, 8.0F, 2},
        {"a new cycle starts its beats anew", 3.0F, WINDOW, -1, true, 4.0F, 1},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        // A copy, because the call changes it and the table is const.
        int resolved = c.resolvedBefore;
        float emissionTime = 0.0F;
        EXPECT_EQ(DiamondsEmitter::ResolveNextEmissionTime(c.time, c.window, resolved, emissionTime),
                  c.candidate);
        EXPECT_EQ(resolved, c.resolvedAfter);
        // The emission time is compared only for a candidate; the 0 in the other rows is a filler.
        if (c.candidate)
        {
            EXPECT_FLOAT_EQ(emissionTime, c.emissionTime);
        }
    }
}

// A candidate needs no diamond on show, a count below the maximum, 3 s since the last emission
// unless it is the first, and a random number not above the chance. The chance is divided by the
// number of the cycle counted from 1: 0.4 in the first, 0.4 / 2 = 0.2 in the second and 0.4 / 3,
// about 0.133, in the third, which is why 0.14 fails there.
TEST(DiamondsEmitterTest, ACandidateBecomesADiamondWithinTheLimitsSpacingAndChance)
{
    // Accepted as it stands with a random number of 0.4, so that each refusal below comes from the
    // one thing its row changes.
    DiamondsEmitter::EmissionState base;
    base.emittedDiamonds = 1;
    base.maxDiamonds = 4;
    base.now = 20.0F;
    base.lastEmissionTime = 10.0F;
    base.emissionProbability = 0.4F;
    struct Case
    {
        const char* what;
        DiamondsEmitter::EmissionState state;
        float random;
        bool accepted;
    };
    // Applies a change to a copy of the base, so rows don't affect one another.
    const auto with = [&base](auto change)
    {
        DiamondsEmitter::EmissionState state = base;
        change(state);
        return state;
    };
    // Rows about limits and spacing use a random number of 0, which passes for any positive
    // chance. A refusal there can't be put down to bad luck.
    const Case cases[] = {
        {"within every limit", base, 0.4F, true},
        {"unlucky", base, 0.41F, false},
        {"a diamond is shown", with([](auto& s) { s.diamondShown = true; }), 0.0F, false},
        {"the level's limit is reached", with([](auto& s) { s.emittedDiamonds = 4; }), 0.0F, false},
        {"no room left under the player's total",
         with(
             [](auto& s)
             {
                 s.maxDiamonds = 0;
                 s.emittedDiamonds = 0;
             }),
         0.0F, false},
        {"less than 3 s after the last", with([](auto& s) { s.now = 12.9F; }), 0.0F, false},
        {"3 s after the last", with([](auto& s) { s.now = 13.0F; }), 0.0F, true},
        {"the first of a level needs no spacing",
         with(
             [](auto& s)
             {
                 s.emittedDiamonds = 0;
                 s.now = 1.0F;
                 s.lastEmissionTime = 0.0F;
             }),
         0.0F, true},
        {"second cycle: half the chance", with([](auto& s) { s.cycleIndex = 1; }), 0.2F, true},
        {"second cycle: above half the chance", with([](auto& s) { s.cycleIndex = 1; }), 0.21F, false},
        {"third cycle: a third of the chance", with([](auto& s) { s.cycleIndex = 2; }), 0.14F, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(DiamondsEmitter::AcceptsCandidate(c.state, c.random), c.accepted);
    }
}

// One diamond on a scene of its own, in front of a planet that is never started (radius 0).
class DiamondControllerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        engine.OpenScene(
            "Diamond",
            [this](Engine::Scene& scene)
            {
                Engine::SceneObject& planetObject = scene.CreateObject("Planet");
                planet = &planetObject.AddComponent<Planet::PlanetController>(
                    Planet::PlanetController::Settings{}, Planet::PlanetController::Wiring{});
                Engine::SceneObject& root = planetObject.CreateChild("Diamond");
                DiamondController::Wiring wiring;
                wiring.gem = &root.CreateChild("Gem");
                wiring.gemRenderer = &wiring.gem->AddComponent<Engine::MeshRenderer>();
                wiring.ringParticleSystem = &root.CreateChild("Ring").AddComponent<Engine::ParticleSystem>();
                glow = &root.CreateChild("Glow").AddComponent<Engine::ParticleSystem>();
                // Longer than any run that counts glows, so particles don't expire in between and
                // the count equals the number of glows since the last clear.
                glow->SetStartLifetime(5.0F);
                wiring.glowParticleSystem = glow;
                DiamondController::Settings settings;
                settings.appearanceDuration = 1.0F;
                settings.activeDuration = 1.0F;
                settings.disappearanceDuration = 1.0F;
                settings.zShift = 0.5F;
                // The three curves keep the scale easy to predict: it rises in a straight line
                // from 0 to 1, stays at 1, then falls in a straight line back to 0.
                settings.appearanceScale = Engine::AnimationCurve({{0, 0, 1, 1}, {1, 1, 1, 1}});
                settings.activeScale = Engine::AnimationCurve({{0, 1, 0, 0}});
                settings.disappearanceScale = Engine::AnimationCurve({{0, 1, -1, -1}, {1, 0, -1, -1}});
                diamond = &root.AddComponent<DiamondController>(settings, wiring);
                // The diamond needs its planet before it is used. With radius 0 its depth comes
                // from zShift alone, hence the -0.5 expected in the first test.
                diamond->Initialize(planet);
            });
        appearance.prizesApearanceConfig.diamondColor = {0.2F, 0.9F, 1, 1};
    }

    // Frames of the running game for `seconds`, each updating the diamond.
    void Run(double seconds)
    {
        // Adding 0.5 rounds to the nearest frame. A product such as 2.9 * 60 may land just below
        // 174 in floating point, and plain truncation would then lose a frame.
        for (int frame = 0; frame < static_cast<int>(seconds * 60.0 + 0.5); ++frame)
        {
            engine.RunFrame();
            // Called by hand because this scene has no emitter to drive the diamond.
            diamond->PerformUpdate();
        }
    }

    // Owns the scene and with it the objects behind the raw pointers below, which are valid only
    // as long as the engine lives.
    Korvale::Testing::HeadlessEngine engine;
    Planet::PlanetController* planet = nullptr;
    DiamondController* diamond = nullptr;
    Engine::ParticleSystem* glow = nullptr;
    // Handed to Activate by address, so it is kept in the fixture, where it outlasts each
    // activation.
    Level::LevelSection::AppearanceConfig appearance;
};

// The clock is set so that it reads 1.5 on the beat: 1 s of growth plus half of the 1 s stay.
// Activated at 3 s for a beat at 4 s, it starts at 1.5 - 1 = 0.5, already half grown.
TEST_F(DiamondControllerTest, ItIsFullyGrownInTheMiddleOfItsStayOnTheBeat)
{
    EXPECT_FALSE(diamond->IsActive());
    EXPECT_FLOAT_EQ(diamond->Owner().GetTransform().LocalPosition().z, -0.5F);

    diamond->Activate(3.0F, 4.0F, &appearance);
    EXPECT_TRUE(diamond->IsActive());
    EXPECT_FLOAT_EQ(diamond->ClockValue(), 0.5F);
    EXPECT_EQ(glow->ParticleCount(), 0U);
    // Six frames take the clock from 0.5 to 0.6, just past the half-grown point that sets off the
    // glow.
    Run(0.1);
    EXPECT_EQ(glow->ParticleCount(), 1U) << "past half grown, it glows once";
    Run(0.9);
    EXPECT_NEAR(diamond->ClockValue(), 1.5F, 0.02F);
    // Brings the clock to about 3.1, beyond the 3 s that growing, staying and shrinking take
    // together.
    Run(1.6);
    EXPECT_FALSE(diamond->IsActive());
    EXPECT_FALSE(diamond->Collect()) << "nothing to collect once it has gone";
}

TEST_F(DiamondControllerTest, ActivationOutsideItsGrowingTimeOrTwiceIsRefused)
{
    try
    {
        // The clock would start at 1.5 - 4 = -2.5, outside the growing time of 0 to 1 s.
        diamond->Activate(0.0F, 4.0F, &appearance);
        FAIL() << "too early";
    }
    catch (const Library::Utils::ArgumentOutOfRangeException& failure)
    {
        EXPECT_STREQ(failure.what(), "Time has to be from within apperance duration.");
    }
    EXPECT_THROW(diamond->Activate(3.0F, 4.0F, nullptr), Library::Utils::ArgumentNullException);
    // Succeeds although two calls failed before it, which shows that a refused activation leaves
    // the diamond inactive and usable.
    diamond->Activate(3.0F, 4.0F, &appearance);
    try
    {
        diamond->Activate(3.0F, 4.0F, &appearance);
        FAIL() << "already shown";
    }
    catch (const Library::Utils::InvalidOperationException& failure)
    {
        EXPECT_STREQ(failure.what(), "Unable to activate diamond - already active.");
    }
}

TEST_F(DiamondControllerTest, ACollectionCountsOnceAndStaysShownLongEnoughForItsParticles)
{
    // Starts the clock at exactly 0, the earliest moment allowed, so the clock equals the time run
    // from here on.
    diamond->Activate(2.5F, 4.0F, &appearance);
    Run(2.9);
    ASSERT_TRUE(diamond->IsActive());
    EXPECT_TRUE(diamond->Collect());
    EXPECT_FALSE(diamond->Collect()) << "a second touch counts nothing";
    // Collecting hides the gem at once by scaling it to nothing, while the diamond itself stays
    // active for its particles.
    EXPECT_FLOAT_EQ(diamond->Owner().FindChild("Gem")->GetTransform().LocalScale().x, 0.0F);
    // At 2.9 the clock would have run out after 0.1 s. Being active after 0.2 s and gone after 0.3
    // s places the end between the two, as the 0.25 s stay requires.
    Run(0.2);
    EXPECT_TRUE(diamond->IsActive()) << "0.1 s of its clock was left; it stays 0.25 s";
    Run(0.1);
    EXPECT_FALSE(diamond->IsActive());
}

TEST_F(DiamondControllerTest, ADiamondWhoseSectionEndsTakesItsDelayedGlowWithIt)
{
    diamond->Activate(2.5F, 4.0F, &appearance);
    Run(1.0);
    // Removes the glow given off while growing, so that only the glows of the collection are
    // counted.
    glow->Clear();
    ASSERT_TRUE(diamond->Collect());
    EXPECT_EQ(glow->ParticleCount(), 1U);
    diamond->Deactivate();
    // Deactivation must do two things for the count to be 0 below: remove the glow already visible
    // and cancel the one still due.
    EXPECT_FALSE(diamond->IsActive());
    Run(0.3);
    EXPECT_EQ(glow->ParticleCount(), 0U) << "the second glow came after the diamond had gone";

    // The same steps without the deactivation. They prove that a second glow does come within 0.3
    // s, so the zero above is not merely a matter of looking too early.
    diamond->Activate(2.5F, 4.0F, &appearance);
    Run(1.0);
    glow->Clear();
    ASSERT_TRUE(diamond->Collect());
    Run(0.3);
    EXPECT_EQ(glow->ParticleCount(), 2U) << "left alone, a collection glows twice";
}

} // namespace
} // namespace Korvale::Tavrine::Game::Scene::Diamonds
