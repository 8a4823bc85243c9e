// The gizmos' rise out of the planet and their sink into it, frame by frame: when they start, the
// eased path they follow, where they end, the transitions too short to be set up, and the level's own
// rise before the first notes and sink at the end of the song.

#include "game/level/ActivePartDescription.h"
#include "game/level/LevelProgressDescription.h"
#include "game/scene/game/GameController.h"
#include "support/HeadlessEngine.h"
#include "tests/game/scene/gizmo/GizmoTestKit.h"

#include <gtest/gtest.h>
#include <vector>

namespace Korvale::Tavrine::Game::Scene::Gizmo
{
namespace
{

using Level::ActivePartDescription;
using Testing::GameSceneRig;
using PartType = ActivePartDescription::PartType;

constexpr float FRAME = static_cast<float>(Korvale::Testing::HeadlessEngine::FRAME_TIME);

// The position is local to the gizmo's parent, the same space in which the transition targets are
// compared with it.
Engine::Vector3 Position(const GizmoController& gizmo)
{
    return gizmo.Owner().GetTransform().LocalPosition();
}

// A failure is reported at these lines and not at the caller's, so the callers set a SCOPED_TRACE
// wherever the case would otherwise be unclear.
void ExpectNear(Engine::Vector3 actual, Engine::Vector3 expected, float tolerance = 1e-4F)
{
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// How far along base → target a point lies, as a share of the way.
float CoveredShare(Engine::Vector3 point, Engine::Vector3 base, Engine::Vector3 target)
{
    // Projects the point onto the way and divides by the way's squared length: on a way of (0, 2,
    // 0), a point 0.5 up gives 1 / 4 = 0.25. Sideways offsets do not count, the result is not
    // capped to 0..1, and base and target must differ or it divides by zero.
    const Engine::Vector3 way = target - base;
    const Engine::Vector3 done = point - base;
    return (done.x * way.x + done.y * way.y + done.z * way.z) /
           (way.x * way.x + way.y * way.y + way.z * way.z);
}

class GizmoTransitionTest : public ::testing::Test
{
protected:
    GizmoTransitionTest()
        : rig(Testing::GizmoOptions())
    {
        // Gizmos move only in running frames, so a transition set up earlier would not keep time
        // with the frames the tests count.
        rig.RunUntilState(Game::GameController::State::Running, 10.0);
    }

    GameSceneRig rig;
};

TEST_F(GizmoTransitionTest, ARiseOrSinkWaitsItsDelayThenCoversTheSquareOfItsTimeShareOfTheWay)
{
    struct Case
    {
        const char* name;
        bool rise;
        bool left;
        float delay;
        float duration;
    };
    // The delays and durations vary widely, and the third case has a delay of just 0.01 s, which
    // is still accepted. The next test shows that 0.001 s is not.
    const std::vector<Case> cases = {
        {"a rise of the left gizmo", true, true, 0.41F, 1.0F},
        {"a sink of the left gizmo", false, true, 0.26F, 0.6F},
        {"a rise of the right gizmo, short delay", true, false, 0.01F, 0.33F},
        {"a sink of the right gizmo, long", false, false, 0.73F, 1.7F},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        GizmoController& gizmo = Testing::GizmoOf(rig, c.left);
        // The two targets are the gizmo's own raised and sunk places; a sink is the same way with
        // its ends swapped.
        const Engine::Vector3 up = gizmo.AppearanceTransitionTarget();
        const Engine::Vector3 down = gizmo.DisappearanceTransitionTarget();
        const Engine::Vector3 base = c.rise ? down : up;
        const Engine::Vector3 target = c.rise ? up : down;
        c.rise ? gizmo.SetupApperanceTransition(c.delay, c.duration)
               : gizmo.SetupDisapperanceTransition(c.delay, c.duration);
        EXPECT_TRUE(gizmo.TransitionScheduled());
        // The set-up itself puts the gizmo at its starting place, before any frame runs. Each case
        // can therefore follow the last one wherever that left the gizmo.
        ExpectNear(Position(gizmo), base);
        float elapsed = 0.0F;
        bool sawHalfway = false;
        while (elapsed < c.delay + c.duration + 5 * FRAME)
        {
            rig.RunFrame();
            elapsed += FRAME;
            // Negative while the delay runs, then from 0 to 1 over the transition. With a delay of
            // 0.41 s and a duration of 1 s, 0.91 s after the set-up t is 0.5.
            const float t = (elapsed - c.delay) / c.duration;
            SCOPED_TRACE(testing::Message() << elapsed << " s after the set-up");
            if (t < 0.0F)
            {
                EXPECT_TRUE(gizmo.TransitionScheduled());
                ExpectNear(Position(gizmo), base);
            }
            else if (t < 1.0F)
            {
                // Scheduled means waiting only: it turns false on the frame the movement starts,
                // when in-progress takes over.
                EXPECT_FALSE(gizmo.TransitionScheduled());
                EXPECT_TRUE(gizmo.TransitionInProgress());
                // The path is the square of the time share, so it starts slowly and speeds up: t =
                // 0.3 covers 0.09 of the way and t = 0.9 covers 0.81.
                EXPECT_NEAR(CoveredShare(Position(gizmo), base, target), t * t, 2e-4F);
                // Consecutive frames lie FRAME / duration apart in t, so a window of that width
                // around 0.5 picks out the frame nearest to halfway. The square rises with slope 1
                // there, so an offset of half a step stays within the tolerance below.
                if (std::abs(t - 0.5F) < FRAME / c.duration / 2.0F)
                {
                    sawHalfway = true;
                    EXPECT_NEAR(CoveredShare(Position(gizmo), base, target), 0.25F, FRAME / c.duration)
                        << "halfway through, a quarter of the way";
                }
            }
            else
            {
                EXPECT_FALSE(gizmo.TransitionScheduled());
                EXPECT_FALSE(gizmo.TransitionInProgress());
                ExpectNear(Position(gizmo), target);
            }
        }
        EXPECT_TRUE(sawHalfway);
    }
}

TEST_F(GizmoTransitionTest, ATransitionWithoutDelayOrDurationIsNotSetUpAndTheGizmoStaysWhereItIs)
{
    GizmoController& gizmo = Testing::GizmoOf(rig, true);
    // The level's own rise must be over first; otherwise its movement would be taken for that of a
    // refused transition.
    ASSERT_TRUE(rig.RunUntil([&] { return !gizmo.TransitionScheduled() && !gizmo.TransitionInProgress(); }));
    struct Case
    {
        const char* name;
        float delay;
        float duration;
    };
    // Each row spoils one value and keeps the other usable, so a refusal can be put down to that
    // value alone.
    for (const Case& c : {Case{"a delay of 0.001 s", 0.001F, 1.0F}, Case{"no delay", 0.0F, 1.0F},
                          Case{"a duration of 0.001 s", 1.0F, 0.001F}, Case{"a negative delay", -0.5F, 1.0F}})
    {
        SCOPED_TRACE(c.name);
        const Engine::Vector3 before = Position(gizmo);
        // The start given is the sunk place, while the gizmo stands raised. A transition set up by
        // mistake would move it there at once, and the position check after the call would see it.
        EXPECT_FALSE(gizmo.SetupTransition(c.delay, c.duration, gizmo.DisappearanceTransitionTarget(),
                                           gizmo.AppearanceTransitionTarget()));
        EXPECT_FALSE(gizmo.TransitionScheduled());
        ExpectNear(Position(gizmo), before);
        // Runs on for a while to show that nothing was left behind that starts the movement later.
        rig.RunFrames(30);
        ExpectNear(Position(gizmo), before);
        EXPECT_FALSE(gizmo.TransitionInProgress());
    }
}

TEST(GizmoLevelTransitions, BothGizmosRiseFromInsideThePlanetBeforeTheFirstNotesAndSinkAfterThePostPartBegins)
{
    // Built without the fixture, which would already have run up to the running state; this test
    // needs the frames before it.
    GameSceneRig rig(Testing::GizmoOptions());
    // Only running frames move the gizmos.
    float running = 0.0F;
    auto runFrame = [&]
    {
        // The state is read before the frame runs, so the frame in which the game switches to
        // running is not counted.
        const bool wasRunning = rig.Controller().GetState() == Game::GameController::State::Running;
        rig.RunFrame();
        running += wasRunning ? FRAME : 0.0F;
    };
    while (rig.Timeline() == nullptr || rig.Timeline()->CurrentPart() == nullptr)
    {
        // The first part has to exist before any running frame, so that the time counted from here
        // covers the whole of the rise's delay.
        ASSERT_EQ(running, 0.0F);
        runFrame();
    }
    auto& timeline = *rig.Timeline();
    const ActivePartDescription& first = *timeline.CurrentPart();
    ASSERT_EQ(first.type, PartType::Pre);
    // The rise is due a quarter second before the first notes: if they appear at 2 s, it starts at
    // 1.75 s.
    const float riseDelay = first.nextAppearanceTime - 0.25F;
    ASSERT_GT(riseDelay, 0.1F);
    for (bool left : {true, false})
    {
        GizmoController& gizmo = Testing::GizmoOf(rig, left);
        SCOPED_TRACE(left ? "left" : "right");
        EXPECT_TRUE(gizmo.TransitionScheduled());
        ExpectNear(Position(gizmo), gizmo.DisappearanceTransitionTarget());
        const Engine::Vector3 up = gizmo.AppearanceTransitionTarget();
        // Fails if the raised and sunk places coincide, since the share is then 0 / 0 and not 1.
        EXPECT_NEAR(CoveredShare(up, gizmo.DisappearanceTransitionTarget(), up), 1.0F, 1e-5F);
        const Engine::Vector3 drop = up - gizmo.DisappearanceTransitionTarget();
        EXPECT_NEAR(std::sqrt(drop.x * drop.x + drop.y * drop.y + drop.z * drop.z),
                    gizmo.Owner().GetTransform().LocalScale().y, 1e-5F)
            << "sunk by its own height";
    }
    GizmoController& left = Testing::GizmoOf(rig, true);
    // Running frames until the left gizmo leaves its sunk place: that is the rise's delay.
    while (CoveredShare(Position(left), left.DisappearanceTransitionTarget(),
                        left.AppearanceTransitionTarget()) <= 0.0F &&
           running < 10.0F)
    {
        // The loop ends on the first frame with any progress, or after 10 s of running time, in
        // which case the check below fails instead of the test hanging.
        runFrame();
    }
    // Movement can first be seen on the frame after the delay runs out, up to one frame late; the
    // other half frame is for rounding.
    EXPECT_NEAR(running, riseDelay, 1.5F * FRAME)
        << "the rise starts a quarter second before the first notes";
    ASSERT_TRUE(rig.RunUntil([&] { return timeline.CurrentPart()->type == PartType::Verse; }, 10.0));
    for (bool side : {true, false})
    {
        GizmoController& gizmo = Testing::GizmoOf(rig, side);
        EXPECT_FALSE(gizmo.TransitionInProgress()) << "risen before the first verse";
        ExpectNear(Position(gizmo), gizmo.AppearanceTransitionTarget());
    }

    ASSERT_TRUE(rig.RunUntil([&] { return timeline.CurrentPart()->type == PartType::Post; }, 60.0));
    std::vector<float> shares;
    while (rig.Controller().GetState() == Game::GameController::State::Running)
    {
        // Here the way runs from raised to sunk, so 0 means still up and 1 fully sunk. The value
        // is taken before the frame runs, which makes the first entry the place at the start of
        // the post part.
        shares.push_back(CoveredShare(Position(left), left.AppearanceTransitionTarget(),
                                      left.DisappearanceTransitionTarget()));
        rig.RunFrame();
    }
    ASSERT_GT(shares.size(), 60U);
    // The gizmo has to stay up for the first half second. With frames of 0.02 s this checks 24
    // entries, one fewer than the 25 that fit, so the frame at the edge is left out.
    const auto still = static_cast<std::size_t>(0.5F / FRAME) - 1;
    for (std::size_t frame = 0; frame < still; ++frame)
    {
        EXPECT_NEAR(shares[frame], 0.0F, 1e-5F) << "frame " << frame << " of the post part: still up";
    }
    for (std::size_t frame = 1; frame < shares.size(); ++frame)
    {
        EXPECT_GE(shares[frame], shares[frame - 1] - 1e-6F) << "the sink never turns back";
    }
    // The song may end before the sink does, so a full 1 is not asked for. On a squared path, 0.8
    // of the way is reached after about 0.89 of the time.
    EXPECT_GT(shares.back(), 0.8F) << "sunk by the end of the song";
}

} // namespace
} // namespace Korvale::Tavrine::Game::Scene::Gizmo
