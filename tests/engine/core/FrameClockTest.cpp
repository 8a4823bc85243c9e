/*
 * Steps a manual time source by hand and checks what the frame clock makes of it: capped, scaled
 * and real time.
 */
#include "engine/core/FrameClock.h"

#include <gtest/gtest.h>
#include <stdexcept>

namespace Korvale::Engine
{
namespace
{

TEST(FrameClockTest, ScaledAndUnscaledTimeAdvanceTogetherUntilTheScaleChanges)
{
    ManualTimeSource time;
    FrameClock clock(time);
    time.Step(0.5);
    clock.Advance();
    // The half-second step is cut to the longest frame, 0.25.
    EXPECT_FLOAT_EQ(clock.DeltaTime(), 0.25F);
    EXPECT_FLOAT_EQ(clock.UnscaledDeltaTime(), 0.25F);

    clock.SetTimeScale(0.0F);
    time.Step(0.125);
    clock.Advance();
    EXPECT_EQ(clock.DeltaTime(), 0.0F);
    EXPECT_FLOAT_EQ(clock.UnscaledDeltaTime(), 0.125F);
    EXPECT_DOUBLE_EQ(clock.GameTime(), 0.25);
    // Real time is not capped: 0.5 + 0.125 = 0.625, while game time stood still at scale zero.
    EXPECT_DOUBLE_EQ(clock.RealTime(), 0.625);
    EXPECT_EQ(clock.FrameCount(), 2);
    EXPECT_THROW(clock.SetTimeScale(-1.0F), std::invalid_argument);
}

TEST(FrameClockTest, AStallCountsAsAtMostTheLongestFrame)
{
    ManualTimeSource time;
    FrameClock clock(time);
    time.Step(10.0);
    clock.Advance();
    EXPECT_FLOAT_EQ(clock.DeltaTime(), FrameClock::MAX_DELTA_TIME);
    EXPECT_DOUBLE_EQ(clock.RealTime(), 10.0);
}

} // namespace
} // namespace Korvale::Engine
