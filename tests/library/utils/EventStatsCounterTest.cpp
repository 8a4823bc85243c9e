/*
 * Checks a counter that turns reported events into a rate per second. ReportEvent adds to the
 * running interval, and UpdateTimeElapsed adds time and returns true once the interval is full,
 * which is when EventsPerSecond changes.
 */
#include "library/utils/EventStatsCounter.h"

#include "library/utils/Exceptions.h"

#include <gtest/gtest.h>
#include <limits>

namespace
{

using Korvale::Library::Utils::ArgumentOutOfRangeException;
using Korvale::Library::Utils::EventStatsCounter;

TEST(EventStatsCounter, RatesAnIntervalOverTheWholeTimeItTook)
{
    EventStatsCounter counter(1.0F);
    for (int i = 0; i < 30; ++i)
    {
        counter.ReportEvent();
    }
    EXPECT_FALSE(counter.UpdateTimeElapsed(0.35F));
    EXPECT_FALSE(counter.UpdateTimeElapsed(0.35F));
    EXPECT_EQ(counter.EventsPerSecond(), 0.0F);
    // Three steps make 1.05 seconds, past the interval of 1. The rate divides by the time really
    // taken, 30 / 1.05 = 28.57, not by the nominal second.
    EXPECT_TRUE(counter.UpdateTimeElapsed(0.35F));
    EXPECT_NEAR(counter.EventsPerSecond(), 30.0F / 1.05F, 1e-3F);

    for (int i = 0; i < 10; ++i)
    {
        counter.ReportEvent();
    }
    EXPECT_FALSE(counter.UpdateTimeElapsed(0.5F));
    EXPECT_NEAR(counter.EventsPerSecond(), 28.571F, 1e-3F) << "kept until the next interval completes";
    // The 0.05 seconds of overrun and the earlier 30 events are not carried over: 10 events in 1.0
    // second give exactly 10.
    EXPECT_TRUE(counter.UpdateTimeElapsed(0.5F));
    EXPECT_FLOAT_EQ(counter.EventsPerSecond(), 10.0F);
}

TEST(EventStatsCounter, RefusesIntervalsNearZeroAndNegativeSteps)
{
    // NaN makes every ordering comparison false, so a plain "too small" test would let it through;
    // it has to be refused as well.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    for (float interval : {0.001F, 0.0F, -1.0F, nan})
    {
        try
        {
            EventStatsCounter counter(interval);
            ADD_FAILURE() << "no failure for " << interval;
        }
        catch (const ArgumentOutOfRangeException& failure)
        {
            EXPECT_EQ(failure.ParamName(), "updateInterval");
        }
    }
    // The limit itself, 0.001, is refused above, and the next value tried over it is accepted.
    EXPECT_NO_THROW(EventStatsCounter(0.0011F));

    EventStatsCounter counter(1.0F);
    for (float step : {-0.1F, nan})
    {
        try
        {
            counter.UpdateTimeElapsed(step);
            ADD_FAILURE() << "no failure for " << step;
        }
        catch (const ArgumentOutOfRangeException& failure)
        {
            EXPECT_EQ(failure.ParamName(), "timeDelta");
        }
    }
    counter.ReportEvent();
    EXPECT_TRUE(counter.UpdateTimeElapsed(1.0F)) << "a refused step leaves the counter as it was";
    EXPECT_FLOAT_EQ(counter.EventsPerSecond(), 1.0F);
}

} // namespace
