#pragma once

// A sound held in memory: interleaved float PCM, mono or stereo, at the mixer's rate. Clips never
// change once built, so the audio thread reads them without a lock while the main thread owns them.
// Where nobody hears the output a clip may hold its length alone, and plays as silence.

#include <cstdint>
#include <span>
#include <vector>

namespace Korvale::Engine
{

class AudioClip
{
public:
    static constexpr int MAX_CHANNELS = 2;

    // `samples` interleaved, `channels` 1 or 2, `sampleRate` > 0; `sourceSampleRate` is the rate the
    // sound was stored at before it was resampled (0: the same as `sampleRate`).
    AudioClip(std::vector<float> samples, int channels, int sampleRate, int sourceSampleRate = 0);
    // A clip of `frames` frames that holds no samples.
    static AudioClip Silent(std::int64_t frames, int channels, int sampleRate, int sourceSampleRate = 0);

    int Channels() const { return channels; }
    int SampleRate() const { return sampleRate; }
    int SourceSampleRate() const { return sourceSampleRate; }
    std::int64_t Frames() const { return frames; }
    double Length() const { return static_cast<double>(frames) / sampleRate; }
    // Empty for a silent clip.
    std::span<const float> Samples() const { return samples; }
    bool HoldsSamples() const { return !silent; }

private:
    AudioClip(std::int64_t frames, int channels, int sampleRate, int sourceSampleRate);
    void Check() const;

    std::vector<float> samples;
    int channels;
    int sampleRate;
    int sourceSampleRate;
    std::int64_t frames;
    bool silent;
};

} // namespace Korvale::Engine
