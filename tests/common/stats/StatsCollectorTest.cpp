/*
 * Feeds a stats collector made-up frame times, so no real time passes and the rates can be checked
 * against known answers. A test builds its own collector, reports frames or pairs of old and new
 * audio times, and then reads the rates back. Frames, raw audio changes and playback changes have
 * to be counted apart, and a negative time step has to throw in all three.
 */
#include "common/stats/StatsCollector.h"

#include "library/utils/Exceptions.h"

#include <gtest/gtest.h>

namespace Korvale::Tavrine::Common::Stats
{
namespace
{

TEST(StatsCollector, MeasuresFramesPerSecondOnceAHalfSecondHasCompleted)
{
    StatsCollector stats;
    // 29 frames of 1/60 s come to about 0.483 s, just short of the half second.
    for (int frame = 0; frame < 29; ++frame)
    {
        stats.ReportFrame(1.0F / 60.0F);
    }
    EXPECT_EQ(stats.FPS(), 0.0F) << "a rate before the first interval ended";
    for (int frame = 0; frame < 31; ++frame)
    {
        stats.ReportFrame(1.0F / 60.0F);
    }
    EXPECT_NEAR(stats.FPS(), 60.0F, 2.5F);
    // Two seconds at the slower rate, enough for whole intervals that hold none of the faster
    // frames.
    for (int frame = 0; frame < 60; ++frame)
    {
        stats.ReportFrame(1.0F / 30.0F);
    }
    EXPECT_NEAR(stats.FPS(), 30.0F, 2.5F);
}

TEST(StatsCollector, CountsOnlyTheFramesInWhichTheAudioTimeMoved)
{
    StatsCollector stats;
    double rawClock = 0.0;
    double playback = 0.0;
    for (int frame = 0; frame < 60; ++frame)
    {
        // The raw clock moves every other frame; the playback time has stalled.
        const double newRaw = frame % 2 == 0 ? rawClock + 0.02 : rawClock;
        stats.ReportRawAudioChange(rawClock, newRaw, 1.0F / 60.0F);
        stats.ReportAudioChange(playback, playback, 1.0F / 60.0F);
        rawClock = newRaw;
    }
    EXPECT_NEAR(stats.RawAudioChangesPS(), 30.0F, 2.5F);
    EXPECT_EQ(stats.AudioChangesPS(), 0.0F);
    // ReportFrame was not called here, so audio reports must not count as frames.
    EXPECT_EQ(stats.FPS(), 0.0F);
}

TEST(StatsCollector, RefusesTimeGoingBackwards)
{
    StatsCollector stats;
    EXPECT_THROW(stats.ReportFrame(-0.01F), Library::Utils::ArgumentOutOfRangeException);
    EXPECT_THROW(stats.ReportRawAudioChange(0.0, 0.1, -0.01F), Library::Utils::ArgumentOutOfRangeException);
    EXPECT_THROW(stats.ReportAudioChange(0.0, 0.1, -0.01F), Library::Utils::ArgumentOutOfRangeException);
}

} // namespace
} // namespace Korvale::Tavrine::Common::Stats
