// The mixer on a thread of its own while the main thread plays, stops, schedules and reads: what the
// main thread reads stays consistent, nothing races (the tsan build runs this), and a device that
// stops taking audio does not hang the game.

#include "engine/audio/AudioSource.h"
#include "tests/engine/audio/AudioTestKit.h"

#include <atomic>
#include <chrono>
#include <gtest/gtest.h>
#include <random>
#include <thread>

namespace Korvale::Engine::AudioTests
{
namespace
{

// What the test sees of its device, which the audio system may destroy when it gives up on it.
struct DeviceProbe
{
    std::atomic<bool> stalled{false};
    // The device has seen the stall and mixes no more.
    std::atomic<bool> parked{false};
    std::atomic<bool> stopped{false};
    std::atomic<long> blocks{0};
};

// Pulls 256-frame blocks on its own thread as fast as it can, like a sound card's callback without
// the waiting; it can be told to stall.
class ThreadedDevice final : public IAudioDevice
{
public:
    explicit ThreadedDevice(DeviceProbe& deviceProbe)
        : probe(deviceProbe)
    {
    }
    ~ThreadedDevice() override { Stop(); }
    ThreadedDevice(const ThreadedDevice&) = delete;
    ThreadedDevice& operator=(const ThreadedDevice&) = delete;

    std::string_view Name() const override { return "threaded"; }
    int SampleRate() const override { return RATE; }
    double OutputLatency() const override { return 0.0; }
    bool HasOwnThread() const override { return true; }
    void Start(AudioMixer& mixer) override
    {
        worker = std::thread(
            [this, &mixer]
            {
                std::vector<float> block(2 * CALLBACK_FRAMES);
                while (!stopping.load())
                {
                    if (probe.stalled.load())
                    {
                        probe.parked.store(true);
                        std::this_thread::sleep_for(std::chrono::milliseconds(1));
                        continue;
                    }
                    mixer.Render(block.data(), CALLBACK_FRAMES);
                    probe.blocks.fetch_add(1);
                    std::this_thread::yield();
                }
            });
    }
    void Stop() override
    {
        stopping.store(true);
        if (worker.joinable())
        {
            worker.join();
        }
        probe.stopped.store(true);
    }
    void Update() override {}
    bool IsLost() const override { return false; }

    DeviceProbe& probe;
    std::atomic<bool> stopping{false};
    std::thread worker;
};

TEST(AudioThreads, TheMainThreadReadsConsistentStateWhileTheMixerRuns)
{
    ManualTimeSource time;
    CapturingLog log;
    DeviceProbe device;
    AudioSystem audio(std::make_unique<ThreadedDevice>(device), time, log);

    std::vector<std::shared_ptr<const AudioClip>> clips{ConstantClip(2400, 0.1F, 0.1F), MonoClip(1000, 0.1F),
                                                        SineClip(440.0, 0.2, 2, 0.1F)};
    std::vector<std::unique_ptr<AudioSource>> sources;
    for (int i = 0; i < 8; ++i)
    {
        sources.push_back(std::make_unique<AudioSource>(audio));
        sources.back()->SetClip(clips[static_cast<std::size_t>(i) % clips.size()]);
    }
    // Only a mixer that has begun mixing runs alongside the steps.
    while (device.blocks.load() == 0)
    {
        std::this_thread::yield();
    }
    std::mt19937 random(1234);
    std::int64_t lastClock = 0;
    std::vector<float> bins(512);
    for (int step = 0; step < 5000; ++step)
    {
        AudioSource& source = *sources[random() % sources.size()];
        switch (random() % 9)
        {
        case 0:
            source.Play();
            break;
        case 1:
            source.Stop();
            break;
        case 2:
            source.PlayScheduled(audio.ClockTime() + 0.001 * (random() % 20));
            break;
        case 3:
            source.SetVolume(static_cast<float>(random() % 100) / 100.0F);
            break;
        case 4:
            source.SetPan(static_cast<float>(random() % 200) / 100.0F - 1.0F);
            break;
        case 5:
            source.SetPosition(0.001 * (random() % 40));
            break;
        case 6:
            source.PlayOnce(clips[random() % clips.size()]);
            break;
        case 7:
            source.SetClip(clips[random() % clips.size()]);
            break;
        default:
            audio.SetPaused(random() % 4 == 0);
            break;
        }
        const auto& clip = source.Clip();
        ASSERT_GE(source.PositionFrames(), 0);
        ASSERT_LE(source.PositionFrames(), clip->Frames());
        const std::int64_t clock = audio.ClockFrames();
        ASSERT_GE(clock, lastClock);
        lastClock = clock;
        if (step % 10 == 0)
        {
            audio.Update();
        }
        if (step % 100 == 0)
        {
            audio.GetSpectrum(step % 200 == 0 ? 0 : 1, bins, FftWindow::Blackman);
        }
    }
    audio.SetPaused(false);
    EXPECT_GT(device.blocks.load(), 0);
}

TEST(AudioThreads, PositionAndClockAreReadFromTheSameBlock)
{
    ManualTimeSource time;
    CapturingLog log;
    DeviceProbe device;
    AudioSystem audio(std::make_unique<ThreadedDevice>(device), time, log);
    AudioSource source(audio);
    constexpr std::int64_t CLIP_FRAMES = RATE * 30;
    source.SetClip(MonoClip(CLIP_FRAMES, 0.1F));
    // Looping, it is still playing however long this thread is kept from running: the mixer, on a
    // thread of its own, mixes the clip through in milliseconds.
    source.SetLoop(true);
    audio.Update();
    const std::int64_t requested = audio.ClockFrames() + RATE;
    source.PlayScheduled(static_cast<double>(requested) / RATE);

    // While it plays, the clock minus the position is its start frame, less whole rounds of the clip,
    // in every frame the game sees; a position from one block read with the clock of the next would be
    // a block off. The mixer runs as fast as its thread is given time, so the wait is bounded by
    // progress, with a deadline only so that a broken mixer cannot hang the test.
    constexpr int OBSERVED_FRAMES = 2000;
    std::int64_t start = -1;
    int frames = 0;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    for (int frame = 0; frames < OBSERVED_FRAMES && std::chrono::steady_clock::now() < deadline; ++frame)
    {
        audio.Update();
        if (!source.IsPlaying() || source.IsScheduled())
        {
            std::this_thread::yield();
            continue;
        }
        const std::int64_t seen = audio.ClockFrames() - source.PositionFrames();
        if (start < 0)
        {
            start = seen;
            EXPECT_GE(start, requested);
        }
        ASSERT_EQ((seen - start) % CLIP_FRAMES, 0) << "frame " << frame;
        ++frames;
    }
    EXPECT_EQ(frames, OBSERVED_FRAMES);
}

// The spectrum copies recent output on the main thread while the mixer keeps it on its own: every
// copy, even the longest while blocks go by as fast as they can be mixed, is a stretch of the output
// as it was mixed, never blocks of two rounds of the ring side by side.
TEST(AudioThreads, RecentOutputIsCopiedWholeWhileTheMixerRuns)
{
    // Frame i of the clip is (i + 1) / 8192 left and its negative right: consecutive copied frames of a
    // whole copy differ by one step, or go round from the last frame to the first.
    constexpr int CLIP_FRAMES = 5000;
    constexpr float STEP = 1.0F / 8192.0F;
    std::vector<float> samples(2 * CLIP_FRAMES);
    for (int i = 0; i < CLIP_FRAMES; ++i)
    {
        samples[static_cast<std::size_t>(2 * i)] = static_cast<float>(i + 1) * STEP;
        samples[static_cast<std::size_t>(2 * i + 1)] = -static_cast<float>(i + 1) * STEP;
    }
    const AudioClip clip(std::move(samples), 2, RATE);
    AudioMixer mixer(RATE);
    for (const auto type :
         {AudioCommand::Type::SetClip, AudioCommand::Type::SetLoop, AudioCommand::Type::Play})
    {
        AudioCommand command;
        command.type = type;
        command.clip = &clip;
        command.flag = true;
        ASSERT_TRUE(mixer.Post(command));
    }
    std::atomic<bool> stopping{false};
    std::atomic<long> blocks{0};
    std::thread audioThread(
        [&]
        {
            std::vector<float> block(2 * CALLBACK_FRAMES);
            while (!stopping.load())
            {
                mixer.Render(block.data(), CALLBACK_FRAMES);
                blocks.fetch_add(1);
            }
        });
    // Past the silence before the first block.
    while (blocks.load() * CALLBACK_FRAMES < AudioMixer::MAX_RECENT_COPY)
    {
        std::this_thread::yield();
    }
    std::vector<float> recent(static_cast<std::size_t>(AudioMixer::MAX_RECENT_COPY));
    for (int copy = 0; copy < 200; ++copy)
    {
        const int channel = copy % 2;
        const float sign = channel == 0 ? 1.0F : -1.0F;
        mixer.CopyRecentOutput(channel, recent);
        for (std::size_t i = 1; i < recent.size(); ++i)
        {
            const float step = sign * (recent[i] - recent[i - 1]);
            const bool roundTheClip = sign * recent[i] == STEP && sign * recent[i - 1] == CLIP_FRAMES * STEP;
            if (step != STEP && !roundTheClip)
            {
                stopping.store(true);
                audioThread.join();
                FAIL() << "copy " << copy << ", frame " << i << ": " << recent[i - 1] << " then "
                       << recent[i];
            }
        }
    }
    stopping.store(true);
    audioThread.join();
    EXPECT_GT(blocks.load(), 0);
}

TEST(AudioThreads, ADeviceThatStopsTakingAudioIsReplacedByRealTime)
{
    ManualTimeSource time;
    CapturingLog log;
    DeviceProbe device;
    AudioSystem audio(std::make_unique<ThreadedDevice>(device), time, log);
    AudioSource source(audio);
    source.SetClip(ConstantClip(RATE, 1.0F, 1.0F));
    device.stalled.store(true);
    while (!device.parked.load())
    {
        std::this_thread::yield();
    }
    for (std::size_t i = 0; i < AudioMixer::COMMAND_CAPACITY + 10; ++i)
    {
        source.SetVolume(0.5F + static_cast<float>(i % 2) * 0.25F);
    }
    source.Play();
    EXPECT_TRUE(log.Has(LogLevel::Warning, "The audio device 'threaded' stopped taking audio"));
    EXPECT_EQ(audio.Device().Name(), "offline");
    EXPECT_TRUE(device.stopped.load());
    time.Step(0.01);
    audio.Update();
    EXPECT_TRUE(source.IsPlaying());
    EXPECT_EQ(source.PositionFrames(), RATE / 100);
}

} // namespace
} // namespace Korvale::Engine::AudioTests
