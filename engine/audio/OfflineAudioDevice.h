#pragma once

// A device with no sound card: it mixes when asked, so tests advance the audio clock frame by frame,
// and headless runs (or a game whose sound card is gone) pace it with a clock. It can keep what it
// mixed and write it to a WAV file. A run that nobody listens to and that records nothing makes it
// unheard: it then moves the clock and the sources on without mixing a sample.

#include "engine/audio/AudioDevice.h"

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

namespace Korvale::Engine
{

class ITimeSource;

class OfflineAudioDevice final : public IAudioDevice
{
public:
    static constexpr int DEFAULT_SAMPLE_RATE = 48000;

    enum class Output
    {
        Mixed,
        Unheard,
    };

    // With `pacing`, every Update mixes up to the time that has passed on it since Start; without,
    // only Render mixes. An unheard device advances the mixer where the other mixes.
    explicit OfflineAudioDevice(int sampleRate = DEFAULT_SAMPLE_RATE, ITimeSource* pacing = nullptr,
                                Output output = Output::Mixed);

    std::string_view Name() const override { return "offline"; }
    int SampleRate() const override { return sampleRate; }
    double OutputLatency() const override { return 0.0; }
    bool HasOwnThread() const override { return false; }
    void Start(AudioMixer& mixer) override;
    void Stop() override;
    void Update() override;
    bool IsLost() const override { return false; }
    bool IsHeard() const override { return output == Output::Mixed; }

    // Mixes the next `frames` frames; the interleaved stereo result stays valid until the next call.
    // Unheard, the result is silence.
    std::span<const float> Render(int frames);
    std::int64_t RenderedFrames() const { return rendered; }

    // While recording, everything mixed is kept. An unheard device has nothing to keep: asking it to
    // record is a std::logic_error.
    void SetRecording(bool record);
    const std::vector<float>& Recording() const { return recorded; }
    // Writes what was recorded as a 32-bit float stereo WAV file.
    bool WriteRecording(const std::filesystem::path& path, std::string* reason = nullptr) const;

private:
    static constexpr int PACED_BLOCK_FRAMES = 1024;

    // Mixes or advances the mixer by `frames` frames.
    void Pull(int frames);

    int sampleRate;
    ITimeSource* pacing;
    Output output;
    AudioMixer* mixer = nullptr;
    double pacingStart = 0.0;
    std::int64_t pacedFrames = 0;
    std::int64_t rendered = 0;
    std::vector<float> block;
    bool recording = false;
    std::vector<float> recorded;
};

} // namespace Korvale::Engine
