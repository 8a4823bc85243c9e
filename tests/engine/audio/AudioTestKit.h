/*
 * Makes short clips from plain numbers, mixes them without a sound card and finds sounds in the
 * result. A test attaches sources to the `audio` of an OfflineAudio, calls Render for as many
 * frames as it needs and checks the interleaved stereo samples it gets back, often through
 * FirstFrameAbove. Render drives the device first and calls Update last, so the tests read a
 * source's state after it. The clips carry RATE and so fit a system running at that rate.
 */
#pragma once

// What the audio tests share: clips made in code, a log that keeps its lines, and an audio system on
// an offline device that the test mixes block by block, as a sound card's callback would.

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/OfflineAudioDevice.h"
#include "engine/core/FrameClock.h"
#include "engine/core/LogSink.h"

#include <cmath>
#include <memory>
#include <numbers>
#include <string>
#include <string_view>
#include <vector>

namespace Korvale::Engine::AudioTests
{

constexpr int RATE = 48000;
constexpr int CALLBACK_FRAMES = 256;

class CapturingLog final : public ILogSink
{
public:
    void Write(LogLevel level, std::string_view message) override
    {
        lines.push_back({level, std::string(message)});
    }
    // Looks for a piece of text in lines of exactly this level; an empty piece matches any of
    // them.
    bool Has(LogLevel level, std::string_view part) const
    {
        for (const auto& line : lines)
        {
            if (line.level == level && line.text.find(part) != std::string::npos)
            {
                return true;
            }
        }
        return false;
    }

    struct Line
    {
        LogLevel level;
        std::string text;
    };
    std::vector<Line> lines;
};

inline std::shared_ptr<const AudioClip> ConstantClip(std::int64_t frames, float left, float right)
{
    std::vector<float> samples(static_cast<std::size_t>(frames) * 2);
    for (std::int64_t i = 0; i < frames; ++i)
    {
        samples[static_cast<std::size_t>(2 * i)] = left;
        samples[static_cast<std::size_t>(2 * i + 1)] = right;
    }
    return std::make_shared<const AudioClip>(std::move(samples), 2, RATE);
}

inline std::shared_ptr<const AudioClip> MonoClip(std::int64_t frames, float value)
{
    return std::make_shared<const AudioClip>(std::vector<float>(static_cast<std::size_t>(frames), value), 1,
                                             RATE);
}

// One full-scale frame, then silence.
inline std::shared_ptr<const AudioClip> ClickClip()
{
    std::vector<float> samples(64, 0.0F);
    samples[0] = 1.0F;
    return std::make_shared<const AudioClip>(std::move(samples), 1, RATE);
}

inline std::vector<float> Sine(double frequency, double seconds, int channels, float amplitude, int rate)
{
    const auto frames = static_cast<std::size_t>(seconds * rate);
    std::vector<float> samples(frames * static_cast<std::size_t>(channels));
    for (std::size_t i = 0; i < frames; ++i)
    {
        // The phase comes from the frame's number, not from a running sum, so no error builds up
        // along the clip.
        const auto value = static_cast<float>(
            amplitude * std::sin(2.0 * std::numbers::pi * frequency * static_cast<double>(i) / rate));
        for (int channel = 0; channel < channels; ++channel)
        {
            samples[i * static_cast<std::size_t>(channels) + static_cast<std::size_t>(channel)] = value;
        }
    }
    return samples;
}

inline std::shared_ptr<const AudioClip> SineClip(double frequency, double seconds, int channels,
                                                 float amplitude)
{
    return std::make_shared<const AudioClip>(Sine(frequency, seconds, channels, amplitude, RATE), channels,
                                             RATE);
}

// The frame (counted from the first frame in `stereo`) of the first sample above `threshold` on a
// channel, or −1.
inline long FirstFrameAbove(const std::vector<float>& stereo, float threshold, int channel = 0)
{
    // Walks one channel's samples, so index 7 on channel 1 is frame 3. The sign doesn't count, and
    // a threshold of 0 finds the first sample that is not exactly zero.
    for (std::size_t i = static_cast<std::size_t>(channel); i < stereo.size(); i += 2)
    {
        if (std::abs(stereo[i]) > threshold)
        {
            return static_cast<long>(i / 2);
        }
    }
    return -1;
}

struct OfflineAudio
{
    explicit OfflineAudio(int sampleRate = RATE)
        : audio(MakeDevice(sampleRate), time, log)
    {
    }

    std::unique_ptr<IAudioDevice> MakeDevice(int sampleRate)
    {
        auto made = std::make_unique<OfflineAudioDevice>(sampleRate);
        device = made.get();
        return made;
    }

    // Mixes `frames` frames in callback-sized blocks and returns them interleaved.
    std::vector<float> Render(std::int64_t frames, int block = CALLBACK_FRAMES)
    {
        std::vector<float> out;
        out.reserve(static_cast<std::size_t>(frames) * 2);
        while (frames > 0)
        {
            // The last block may be shorter: 600 frames come as 256, 256 and 88.
            const int count = static_cast<int>(std::min<std::int64_t>(frames, block));
            const auto mixed = device->Render(count);
            out.insert(out.end(), mixed.begin(), mixed.end());
            frames -= count;
        }
        audio.Update();
        return out;
    }

    ManualTimeSource time;
    CapturingLog log;
    // Must stand before `audio`: building `audio` calls MakeDevice, which sets this pointer, and
    // an initialiser running later would reset it to null. `time` and `log` come earlier too,
    // since the system is handed both, and so they outlive it.
    OfflineAudioDevice* device = nullptr;
    AudioSystem audio;
};

} // namespace Korvale::Engine::AudioTests
