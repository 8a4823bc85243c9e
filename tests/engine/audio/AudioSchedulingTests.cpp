// The audio clock and scheduled starts: the game times every note against them, so a start must land
// on its sample and a chained clip must follow the one before without a gap.

#include "engine/audio/AudioSource.h"
#include "tests/engine/audio/AudioTestKit.h"

#include <gtest/gtest.h>

namespace Korvale::Engine::AudioTests
{
namespace
{

TEST(AudioScheduling, AScheduledClickStartsAtTheSampleNearestItsTime)
{
    struct Case
    {
        const char* name;
        std::int64_t mixedBefore;
        double startFrame;
        int block;
        long expectedFrame;
    };
    const Case cases[] = {
        {"on a frame", 0, 1000.0, 256, 1000},
        {"just after a frame rounds down", 0, 1000.4, 256, 1000},
        {"just before a frame rounds up", 0, 1000.6, 256, 1001},
        {"last frame of a block", 0, 255.0, 256, 255},
        {"first frame of a block", 0, 256.0, 256, 256},
        {"first frame of all", 0, 0.0, 256, 0},
        {"odd block sizes", 0, 12345.0, 97, 12345},
        {"a clock that has run", 7777, 7777.0 + 4321.0, 256, 4321},
        {"a time already past starts with the next block", 1000, 10.0, 256, 0},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        OfflineAudio offline;
        offline.Render(c.mixedBefore, c.block);
        AudioSource source(offline.audio);
        source.SetClip(ClickClip());
        source.PlayScheduled(c.startFrame / RATE);
        const auto out = offline.Render(16000, c.block);
        EXPECT_EQ(FirstFrameAbove(out, 0.5F, 0), c.expectedFrame);
        EXPECT_EQ(FirstFrameAbove(out, 0.5F, 1), c.expectedFrame);
        ASSERT_GE(c.expectedFrame, 0);
        // The click is one frame long: nothing else sounds.
        EXPECT_EQ(FirstFrameAbove({out.begin() + 2 * (c.expectedFrame + 1), out.end()}, 0.0F), -1);
    }
}

TEST(AudioScheduling, ClipsChainedEndToStartPlayWithoutAGap)
{
    const auto first = ConstantClip(1000, 0.5F, 0.5F);
    const auto second = ConstantClip(700, 0.25F, 0.25F);

    // By the clips' lengths, and the way the game does it: from the first clip's position at the
    // moment the second is scheduled.
    for (const bool fromPosition : {false, true})
    {
        SCOPED_TRACE(fromPosition ? "from the playing position" : "from the lengths");
        OfflineAudio offline;
        AudioSource a(offline.audio);
        AudioSource b(offline.audio);
        a.SetClip(first);
        b.SetClip(second);
        const double start = 100.0 / RATE;
        a.PlayScheduled(start);
        std::vector<float> out = offline.Render(fromPosition ? 768 : 0);
        if (fromPosition)
        {
            ASSERT_TRUE(a.IsPlaying());
            b.PlayScheduled(offline.audio.ClockTime() + (first->Length() - a.Position()));
        }
        else
        {
            b.PlayScheduled(start + first->Length());
        }
        const auto rest = offline.Render(2000 - static_cast<std::int64_t>(out.size() / 2));
        out.insert(out.end(), rest.begin(), rest.end());
        for (std::size_t frame = 0; frame < 2000; ++frame)
        {
            const float expected = frame < 100 ? 0.0F : (frame < 1100 ? 0.5F : (frame < 1800 ? 0.25F : 0.0F));
            ASSERT_FLOAT_EQ(out[2 * frame], expected) << "frame " << frame;
            ASSERT_FLOAT_EQ(out[2 * frame + 1], expected) << "frame " << frame;
        }
    }
}

TEST(AudioScheduling, PositionAndPlayingFlagFollowScheduleStartEndAndStop)
{
    OfflineAudio offline;
    AudioSource source(offline.audio);
    EXPECT_FALSE(source.IsPlaying());
    EXPECT_EQ(source.Position(), 0.0);

    source.SetClip(ConstantClip(RATE, 0.1F, 0.1F));
    source.PlayScheduled(0.5);
    // A scheduled source counts as playing before it starts, also before the mixer has heard of it.
    EXPECT_TRUE(source.IsPlaying());
    EXPECT_TRUE(source.IsScheduled());
    offline.Render(RATE / 4);
    EXPECT_TRUE(source.IsScheduled());
    EXPECT_EQ(source.PositionFrames(), 0);

    offline.Render(RATE / 2);
    EXPECT_TRUE(source.IsPlaying());
    EXPECT_FALSE(source.IsScheduled());
    EXPECT_EQ(source.PositionFrames(), RATE / 4);
    EXPECT_DOUBLE_EQ(source.Position(), 0.25);

    // The clip ends at 1.5 s: the source stops and its position returns to 0.
    offline.Render(RATE * 3 / 4 - 1);
    EXPECT_TRUE(source.IsPlaying());
    EXPECT_EQ(source.PositionFrames(), RATE - 1);
    offline.Render(1);
    EXPECT_FALSE(source.IsPlaying());
    EXPECT_EQ(source.PositionFrames(), 0);

    source.Play();
    EXPECT_TRUE(source.IsPlaying());
    offline.Render(RATE / 10);
    EXPECT_EQ(source.PositionFrames(), RATE / 10);
    source.Stop();
    EXPECT_FALSE(source.IsPlaying());
    EXPECT_EQ(source.Position(), 0.0);
    offline.Render(CALLBACK_FRAMES);
    EXPECT_EQ(source.Position(), 0.0);

    // A position set while stopped is where the next Play starts.
    source.SetPosition(0.5);
    EXPECT_DOUBLE_EQ(source.Position(), 0.5);
    source.Play();
    offline.Render(RATE / 10);
    EXPECT_DOUBLE_EQ(source.Position(), 0.6);
    // While playing it jumps there.
    source.SetPosition(0.2);
    EXPECT_DOUBLE_EQ(source.Position(), 0.2);
    offline.Render(RATE / 10);
    EXPECT_DOUBLE_EQ(source.Position(), 0.3);

    // A new clip stops the source.
    source.SetClip(ConstantClip(RATE, 0.1F, 0.1F));
    EXPECT_FALSE(source.IsPlaying());
    EXPECT_EQ(source.Position(), 0.0);
}

TEST(AudioScheduling, PauseStopsTheClockAndEveryScheduledStart)
{
    OfflineAudio offline;
    AudioSource music(offline.audio);
    music.SetClip(ConstantClip(RATE, 0.5F, 0.5F));
    music.Play();
    offline.Render(1000);
    ASSERT_EQ(offline.audio.ClockFrames(), 1000);

    offline.audio.SetPaused(true);
    EXPECT_TRUE(offline.audio.IsPaused());
    // Scheduling works while paused, on the clock that stands still.
    AudioSource click(offline.audio);
    click.SetClip(ClickClip());
    click.PlayScheduled(offline.audio.ClockTime() + 300.0 / RATE);
    // The music fades out over five milliseconds, then nothing sounds.
    const auto silent = offline.Render(5000);
    EXPECT_GT(silent[0], 0.49F);
    EXPECT_LT(silent[2 * 239], 0.01F);
    EXPECT_EQ(FirstFrameAbove({silent.begin() + 2 * 240, silent.end()}, 0.0F), -1);
    EXPECT_EQ(offline.audio.ClockFrames(), 1000);
    EXPECT_EQ(music.PositionFrames(), 1000);
    EXPECT_TRUE(music.IsPlaying());
    EXPECT_TRUE(click.IsScheduled());

    offline.audio.SetPaused(false);
    const auto resumed = offline.Render(1000);
    EXPECT_EQ(offline.audio.ClockFrames(), 2000);
    EXPECT_EQ(music.PositionFrames(), 2000);
    // And fades back in as long.
    EXPECT_FLOAT_EQ(resumed[0], 0.0F);
    EXPECT_LT(resumed[2 * 120], 0.3F);
    EXPECT_FLOAT_EQ(resumed[2 * 240], 0.5F);
    EXPECT_FLOAT_EQ(resumed[2 * 300], 1.5F);
    EXPECT_FLOAT_EQ(resumed[2 * 299], 0.5F);
    EXPECT_FLOAT_EQ(resumed[2 * 301], 0.5F);
}

TEST(AudioScheduling, TheClockCountsExactlyTheFramesMixed)
{
    OfflineAudio offline(44100);
    for (const int block : {1, 256, 441, 4096})
    {
        offline.device->Render(block);
    }
    offline.audio.Update();
    EXPECT_EQ(offline.audio.ClockFrames(), 1 + 256 + 441 + 4096);
    EXPECT_DOUBLE_EQ(offline.audio.ClockTime(), (1 + 256 + 441 + 4096) / 44100.0);
    EXPECT_EQ(offline.audio.FrameAt(1.0 / 44100.0 * 0.49), 0);
    EXPECT_EQ(offline.audio.FrameAt(1.0 / 44100.0 * 0.51), 1);
}

} // namespace
} // namespace Korvale::Engine::AudioTests
