/*
 * Checks the changers that move a float or a two-component vector from its current value to a
 * target over a duration. A typical test starts a change, drives it with PerformUpdate, by a time
 * step or by a frame clock, and then reads CurrentValue and IsChanging. PerformUpdate tells
 * whether a change was running when the step came in, so the step that finishes a change still
 * gives true and the one after it gives false. Each test builds its own changer, so no state
 * passes between tests.
 */
#include "engine/core/FrameClock.h"
#include "engine/render/AnimationCurve.h"
#include "library/utils/LinearFloatChanger.h"
#include "library/utils/LinearVec2Changer.h"

#include <gtest/gtest.h>
#include <vector>

namespace
{

using Korvale::Engine::AnimationCurve;
using Korvale::Engine::CurveKey;
using Korvale::Library::Utils::LinearFloatChanger;
using Korvale::Library::Utils::LinearVec2Changer;

TEST(LinearFloatChanger, StartsAtZeroAndIdle)
{
    LinearFloatChanger changer;
    EXPECT_EQ(changer.CurrentValue(), 0.0F);
    EXPECT_FALSE(changer.IsChanging());
    EXPECT_FALSE(changer.PerformUpdate(0.1F));
}

TEST(LinearFloatChanger, ReportsEveryStepUpToTheOneThatReachesTheDuration)
{
    LinearFloatChanger changer;
    changer.StartChange(10.0F, 1.0F);
    EXPECT_EQ(changer.CurrentValue(), 0.0F) << "the value moves only at the next step";

    // Steps of 0.4 over a duration of 1 give 0.4 and 0.8 of the way, hence 4 and 8. The third
    // brings the elapsed time to 1.2, which is cut to the target instead of giving 12.
    const std::vector<float> expectedValues{4.0F, 8.0F, 10.0F};
    for (float expected : expectedValues)
    {
        EXPECT_TRUE(changer.PerformUpdate(0.4F));
        EXPECT_FLOAT_EQ(changer.CurrentValue(), expected);
    }
    EXPECT_FALSE(changer.IsChanging());
    EXPECT_FALSE(changer.PerformUpdate(0.4F));
    EXPECT_EQ(changer.CurrentValue(), 10.0F);
}

TEST(LinearFloatChanger, AStepLandingExactlyOnTheDurationEndsTheChange)
{
    LinearFloatChanger changer;
    changer.StartChange(1.0F, 1.0F);
    // Quarters are exact in binary, so four of them add up to exactly 1. The change must therefore
    // end when the elapsed time equals the duration, not only when it exceeds it.
    for (int i = 0; i < 3; ++i)
    {
        EXPECT_TRUE(changer.PerformUpdate(0.25F));
        EXPECT_TRUE(changer.IsChanging());
    }
    EXPECT_TRUE(changer.PerformUpdate(0.25F));
    EXPECT_FALSE(changer.IsChanging());
    EXPECT_EQ(changer.CurrentValue(), 1.0F);
}

TEST(LinearFloatChanger, EndsExactlyOnTheTarget)
{
    // 0.7 + (0.1 - 0.7) does not round to 0.1 in single precision.
    LinearFloatChanger changer;
    changer.ChangeImmediate(0.7F);
    changer.StartChange(0.1F, 0.9F);
    // The steps are not counted, because rounding in the sum of 0.3F may decide which of them
    // reaches 0.9F. The loop ends only if a finished change reports false.
    while (changer.PerformUpdate(0.3F))
    {
    }
    EXPECT_EQ(changer.CurrentValue(), 0.1F);
}

TEST(LinearFloatChanger, DurationsUpToAThousandthAreImmediate)
{
    // 0.001F sits on the limit and must count as immediate; 0.0011F below is just over it and runs
    // as a normal change, leaving the value at 0 until a step.
    for (float duration : {0.001F, 0.0F, -1.0F})
    {
        LinearFloatChanger changer;
        changer.StartChange(7.0F, duration);
        EXPECT_EQ(changer.CurrentValue(), 7.0F) << duration;
        EXPECT_EQ(changer.TargetValue(), 7.0F) << duration;
        EXPECT_FALSE(changer.IsChanging()) << duration;
        EXPECT_FALSE(changer.PerformUpdate(0.1F)) << duration;
    }
    LinearFloatChanger changer;
    changer.StartChange(7.0F, 0.0011F);
    EXPECT_TRUE(changer.IsChanging());
    EXPECT_EQ(changer.CurrentValue(), 0.0F);
}

TEST(LinearFloatChanger, AnInterruptingChangeStartsFromTheValueReached)
{
    LinearFloatChanger changer;
    changer.StartChange(10.0F, 1.0F);
    changer.PerformUpdate(0.5F);
    changer.StartChange(20.0F, 1.0F);
    EXPECT_EQ(changer.TargetValue(), 20.0F);
    // The first change had reached 5, so half of the second gives 5 + 0.5 * (20 - 5) = 12.5.
    // Starting from 0 would give 10, and starting from the abandoned target 15.
    changer.PerformUpdate(0.5F);
    EXPECT_FLOAT_EQ(changer.CurrentValue(), 12.5F);
}

TEST(LinearFloatChanger, StoppingHalfwayLeavesTheValueHalfway)
{
    LinearFloatChanger changer;
    changer.StartChange(10.0F, 1.0F);
    changer.PerformUpdate(0.5F);
    changer.StopChange();
    EXPECT_FALSE(changer.IsChanging());
    EXPECT_FALSE(changer.PerformUpdate(0.5F));
    EXPECT_FLOAT_EQ(changer.CurrentValue(), 5.0F);
}

TEST(LinearFloatChanger, ChangeImmediateAbandonsTheRunningChange)
{
    LinearFloatChanger changer;
    changer.StartChange(10.0F, 1.0F);
    changer.PerformUpdate(0.2F);
    // The value stood at 2 on its way to 10. Both value and target become 3, so a later step has
    // nothing left to move.
    changer.ChangeImmediate(3.0F);
    EXPECT_FALSE(changer.IsChanging());
    EXPECT_EQ(changer.CurrentValue(), 3.0F);
    EXPECT_EQ(changer.TargetValue(), 3.0F);
    EXPECT_FALSE(changer.PerformUpdate(0.2F));
    EXPECT_EQ(changer.CurrentValue(), 3.0F);
}

TEST(LinearFloatChanger, FollowsTheCurveAndCutsItsOvershootAtTheEnds)
{
    // Dips below the start, overshoots the target, then settles on 1.
    const AnimationCurve curve({{0.0F, 0.0F}, {0.25F, -0.5F}, {0.5F, 0.5F}, {0.75F, 1.5F}, {1.0F, 1.0F}});
    LinearFloatChanger changer;
    changer.ChangeImmediate(2.0F);
    // The curve is passed by address; being declared before the changer, it outlives it.
    changer.StartChange(6.0F, 1.0F, &curve);

    // At 0.25 the curve gives -0.5, so 2 + 4 * -0.5 = 0 is cut to the start, 2. At 0.5 it gives 4,
    // and at 0.75 it gives 2 + 4 * 1.5 = 8, cut to 6. Touching the target there does not end the
    // change; only the elapsed time does.
    const std::vector<float> expectedValues{2.0F, 4.0F, 6.0F};
    for (float expected : expectedValues)
    {
        EXPECT_TRUE(changer.PerformUpdate(0.25F));
        EXPECT_FLOAT_EQ(changer.CurrentValue(), expected);
    }
    // The last step passes the end of the curve, which holds its last key.
    EXPECT_TRUE(changer.PerformUpdate(0.4F));
    EXPECT_FALSE(changer.IsChanging());
    EXPECT_EQ(changer.CurrentValue(), 6.0F);
}

TEST(LinearFloatChanger, TheFrameClockFormStepsByScaledTime)
{
    Korvale::Engine::ManualTimeSource time;
    Korvale::Engine::FrameClock clock(time);
    LinearFloatChanger changer;
    changer.StartChange(10.0F, 1.0F);

    // The source has to move before Advance, which turns the time passed into the clock's step.
    time.Step(0.2);
    clock.Advance();
    EXPECT_TRUE(changer.PerformUpdate(clock));
    EXPECT_NEAR(changer.CurrentValue(), 2.0F, 1e-4F);

    clock.SetTimeScale(0.0F);
    time.Step(0.2);
    clock.Advance();
    // With a time scale of 0 the step is empty, yet the result is still true because the change is
    // still running.
    EXPECT_TRUE(changer.PerformUpdate(clock));
    EXPECT_NEAR(changer.CurrentValue(), 2.0F, 1e-4F) << "a paused game holds the change";
}

TEST(LinearVec2Changer, InterpolatesEachComponent)
{
    LinearVec2Changer changer;
    changer.ChangeImmediate({1.0F, 2.0F});
    changer.StartChange({5.0F, -2.0F}, 2.0F);
    // A quarter of the duration has passed: x is 1 + 4 * 0.25 = 2 and y is 2 - 4 * 0.25 = 1.
    EXPECT_TRUE(changer.PerformUpdate(0.5F));
    EXPECT_FLOAT_EQ(changer.CurrentValue().x, 2.0F);
    EXPECT_FLOAT_EQ(changer.CurrentValue().y, 1.0F);
    EXPECT_TRUE(changer.PerformUpdate(2.0F));
    EXPECT_FALSE(changer.IsChanging());
    EXPECT_EQ(changer.CurrentValue(), (Korvale::Engine::Vector2{5.0F, -2.0F}));
}

TEST(LinearVec2Changer, LerpClampsItsParameter)
{
    const LinearVec2Changer changer;
    const Korvale::Engine::Vector2 a{0.0F, 10.0F};
    const Korvale::Engine::Vector2 b{4.0F, 2.0F};
    // A parameter of -0.5 counts as 0 and 1.5 as 1, so the ends come back exactly instead of
    // points beyond them.
    EXPECT_EQ(changer.Lerp(a, b, -0.5F), a);
    EXPECT_EQ(changer.Lerp(a, b, 1.5F), b);
    EXPECT_EQ(changer.Lerp(a, b, 0.25F), (Korvale::Engine::Vector2{1.0F, 8.0F}));
}

} // namespace
