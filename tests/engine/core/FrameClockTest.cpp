#include "engine/core/FrameClock.h"

#include "engine/core/EngineSettings.h"
#include "engine/core/MainThreadQueue.h"
#include "engine/platform/AutoResetEvent.h"

#include <gtest/gtest.h>
#include <stdexcept>
#include <thread>
#include <vector>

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
    EXPECT_FLOAT_EQ(clock.DeltaTime(), 0.25F);
    EXPECT_FLOAT_EQ(clock.UnscaledDeltaTime(), 0.25F);

    clock.SetTimeScale(0.0F);
    time.Step(0.125);
    clock.Advance();
    EXPECT_EQ(clock.DeltaTime(), 0.0F);
    EXPECT_FLOAT_EQ(clock.UnscaledDeltaTime(), 0.125F);
    EXPECT_DOUBLE_EQ(clock.GameTime(), 0.25);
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

TEST(EngineSettingsTest, OnlyWebAddressesMayBeOpened)
{
    const struct
    {
        const char* address;
        bool allowed;
    } cases[] = {
        {"https://korvale.example/privacy", true},
        {"HTTP://korvale.example", true},
        {"https://", false},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"ftp://korvale.example", false},
        {"https://a.example/x y", false},
        {"https://a.example/\n--flag", false},
        {"", false},
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ(IsWebAddress(c.address), c.allowed) << c.address;
    }
}

TEST(MainThreadQueueTest, RunsWhatOtherThreadsPostInPostingOrderOnTheCallingThread)
{
    MainThreadQueue queue;
    std::vector<int> ran;
    std::vector<std::thread::id> ranOn;
    AutoResetEvent posted;
    std::thread worker(
        [&]
        {
            for (int i = 0; i < 3; ++i)
            {
                queue.Post(
                    [&, i]
                    {
                        ran.push_back(i);
                        ranOn.push_back(std::this_thread::get_id());
                    });
            }
            posted.Set();
        });
    posted.Wait();
    worker.join();
    queue.Post([&] { queue.Post([&] { ran.push_back(99); }); });

    queue.RunPending();
    EXPECT_EQ(ran, (std::vector{0, 1, 2}));
    EXPECT_EQ(ranOn, std::vector(3, std::this_thread::get_id()));
    queue.RunPending();
    EXPECT_EQ(ran.back(), 99);
}

TEST(AutoResetEventTest, ASetIsKeptForOneWaitOnly)
{
    AutoResetEvent event;
    event.Set();
    EXPECT_TRUE(event.WaitFor(std::chrono::milliseconds(0)));
    EXPECT_FALSE(event.WaitFor(std::chrono::milliseconds(1)));
}

} // namespace
} // namespace Korvale::Engine
