// Devices: the offline device's recording, the SDL device (on SDL's dummy driver, which consumes audio
// in real time without a sound card), and the game going on when there is no device or it is lost.

#include "engine/audio/AudioClipDecoder.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/SdlAudioDevice.h"
#include "engine/platform/TextFile.h"
#include "tests/engine/audio/AudioTestKit.h"

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <thread>

namespace Korvale::Engine::AudioTests
{
namespace
{

// What the test sees of its device, which the audio system destroys when it gives up on it.
struct DeviceProbe
{
    // Set by the test to unplug the device: IsLost then answers true and Update stops mixing.
    bool lost = false;
    // Set when the device is stopped. It is kept outside the device so that it can still be read
    // after the device is destroyed.
    bool stopped = false;
};

// A device the test can unplug.
class UnpluggableDevice final : public IAudioDevice
{
public:
    explicit UnpluggableDevice(DeviceProbe& deviceProbe)
        : probe(deviceProbe)
    {
    }
    std::string_view Name() const override { return "test card"; }
    int SampleRate() const override { return RATE; }
    double OutputLatency() const override { return 0.01; }
    // Mixing happens in Update, on the thread that calls it, so the test decides exactly when the
    // clock moves.
    bool HasOwnThread() const override { return false; }
    void Start(AudioMixer& target) override { mixer = &target; }
    void Stop() override
    {
        mixer = nullptr;
        probe.stopped = true;
    }
    void Update() override
    {
        // Room for 480 interleaved stereo frames, the amount one Update moves the clock on.
        std::vector<float> block(2 * 480);
        if (mixer != nullptr && !probe.lost)
        {
            mixer->Render(block.data(), 480);
        }
    }
    bool IsLost() const override { return probe.lost; }

    // A reference, so the probe must outlive the device; the test declares it before the audio
    // system that owns the device.
    DeviceProbe& probe;
    AudioMixer* mixer = nullptr;
};

// Holds SDL's driver choice in the environment for one scope. It has to exist before the device is
// opened, since SDL reads the variable when audio starts. Copying is barred because the first copy
// destroyed would unset the variable while the other was still in use.
class ScopedAudioDriver
{
public:
    explicit ScopedAudioDriver(const char* driver) { setenv("SDL_AUDIODRIVER", driver, 1); }
    ~ScopedAudioDriver() { unsetenv("SDL_AUDIODRIVER"); }
    ScopedAudioDriver(const ScopedAudioDriver&) = delete;
    ScopedAudioDriver& operator=(const ScopedAudioDriver&) = delete;
};

TEST(AudioDevice, TheOfflineDeviceWritesWhatItMixedAsAWavFile)
{
    OfflineAudio offline;
    offline.device->SetRecording(true);
    AudioSource source(offline.audio);
    source.SetClip(SineClip(440.0, 0.1, 2, 0.5F));
    source.SetPan(0.5F);
    source.Play();
    const auto mixed = offline.Render(RATE / 10);
    ASSERT_EQ(offline.device->Recording(), mixed);

    const auto file = std::filesystem::temp_directory_path() / "tavrine-offline-recording.wav";
    std::string reason;
    ASSERT_TRUE(offline.device->WriteRecording(file, &reason)) << reason;
    const auto bytes = TextFile::ReadAll(file);
    std::filesystem::remove(file);
    ASSERT_TRUE(bytes);
    const auto clip = AudioClipDecoder::Decode(*bytes, RATE);
    EXPECT_EQ(clip->Channels(), 2);
    EXPECT_EQ(clip->SampleRate(), RATE);
    // Passing both ends of both ranges makes a difference in length fail too. The samples must
    // match exactly, so the file has to store them without rounding.
    EXPECT_TRUE(std::equal(mixed.begin(), mixed.end(), clip->Samples().begin(), clip->Samples().end()));
}

TEST(AudioDevice, WithoutADeviceTheClockFollowsRealTime)
{
    ManualTimeSource time;
    CapturingLog log;
    AudioSystem audio(nullptr, time, log);
    EXPECT_EQ(audio.SampleRate(), OfflineAudioDevice::DEFAULT_SAMPLE_RATE);
    AudioSource source(audio);
    source.SetClip(ConstantClip(RATE, 0.5F, 0.5F));
    source.PlayScheduled(0.25);
    // The clock reaches 0.5 s and the source was due at 0.25 s, so it has played a quarter of a
    // second. The clip lasts one second and is therefore still playing.
    time.Step(0.5);
    audio.Update();
    EXPECT_EQ(audio.ClockFrames(), RATE / 2);
    EXPECT_EQ(source.PositionFrames(), RATE / 4);
    EXPECT_TRUE(source.IsPlaying());
}

TEST(AudioDevice, ALostDeviceLeavesTheGameRunningOnRealTime)
{
    ManualTimeSource time;
    CapturingLog log;
    DeviceProbe device;
    AudioSystem audio(std::make_unique<UnpluggableDevice>(device), time, log);
    AudioSource source(audio);
    source.SetClip(ConstantClip(RATE, 0.5F, 0.5F));
    source.Play();
    // Two updates of 480 frames give the 960 expected below, although the manual time has not
    // moved: the device, not real time, drives the clock.
    audio.Update();
    audio.Update();
    EXPECT_EQ(audio.ClockFrames(), 960);
    EXPECT_EQ(source.PositionFrames(), 960);

    device.lost = true;
    // The loss is noticed in this update, which stops the device and puts the offline one in its
    // place.
    audio.Update();
    EXPECT_TRUE(device.stopped);
    EXPECT_TRUE(log.Has(LogLevel::Warning, "The audio device 'test card' stopped"));
    EXPECT_EQ(audio.Device().Name(), "offline");

    time.Step(0.1);
    audio.Update();
    // The clock goes on from the 960 frames already mixed instead of starting again at zero, so
    // the source neither jumps nor repeats.
    EXPECT_EQ(audio.ClockFrames(), 960 + RATE / 10);
    EXPECT_EQ(source.PositionFrames(), 960 + RATE / 10);
    EXPECT_TRUE(source.IsPlaying());
}

TEST(AudioDevice, TheSdlDeviceMixesOnItsOwnThread)
{
    // Declared first, so the variable is set before the device opens and unset after the audio
    // system is gone.
    const ScopedAudioDriver driver("dummy");
    CapturingLog log;
    auto device = SdlAudioDevice::Open(log);
    ASSERT_NE(device, nullptr);
    EXPECT_EQ(device->SampleRate(), 48000);
    EXPECT_GT(device->BufferFrames(), 0);
    EXPECT_GT(device->OutputLatency(), 0.0);
    EXPECT_TRUE(log.Has(LogLevel::Info, "ms latency"));

    ManualTimeSource time;
    AudioSystem audio(std::move(device), time, log);
    AudioSource source(audio);
    source.SetClip(ConstantClip(RATE * 10, 0.5F, 0.5F));
    source.PlayScheduled(audio.ClockTime() + 0.02);
    EXPECT_TRUE(source.IsPlaying());
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    // The device's thread moves the source on in its own time, so the test polls, with a deadline
    // in case nothing is ever mixed.
    while (source.PositionFrames() == 0 && std::chrono::steady_clock::now() < giveUp)
    {
        audio.Update();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    EXPECT_GT(source.PositionFrames(), 0);
    // The source was scheduled at least 0.02 s after the clock's zero, which is RATE / 50 frames,
    // so the clock must lead its position by that much or more.
    EXPECT_GE(audio.ClockFrames(), RATE / 50 + source.PositionFrames());
    std::vector<float> bins(256);
    // Called while the other thread may be mixing. The values in the bins are not checked.
    audio.GetSpectrum(0, bins, FftWindow::Hann);
    EXPECT_FALSE(log.Has(LogLevel::Warning, ""));
}

TEST(AudioDevice, NoSoundOutputMeansNoDeviceAndAReason)
{
    const ScopedAudioDriver driver("no-such-driver");
    CapturingLog log;
    // SDL has no driver of this name, so audio cannot start. Open has to report that with a null
    // pointer and a warning.
    EXPECT_EQ(SdlAudioDevice::Open(log), nullptr);
    EXPECT_TRUE(log.Has(LogLevel::Warning, "the game goes on without sound"));
}

} // namespace
} // namespace Korvale::Engine::AudioTests
