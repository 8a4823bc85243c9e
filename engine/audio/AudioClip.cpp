/*
 * Builds clips with or without samples and throws on arguments that break their rules. Both
 * constructors store the values first and then run the shared Check, so a clip that exists has a
 * valid channel count and rates.
 */
#include "engine/audio/AudioClip.h"

#include <stdexcept>
#include <string>

namespace Korvale::Engine
{

AudioClip::AudioClip(std::vector<float> pcm, int channelCount, int rate, int sourceRate)
    : samples(std::move(pcm))
    , channels(channelCount)
    , sampleRate(rate)
    , sourceSampleRate(sourceRate == 0 ? rate : sourceRate)
    , frames(0)
    , silent(false)
{
    // Must come before the division below, which zero channels would break.
    Check();
    if (samples.size() % static_cast<std::size_t>(channels) != 0)
    {
        throw std::invalid_argument("An audio clip's samples must hold whole frames.");
    }
    // Six stereo samples make 3 frames; an empty vector makes 0 and is accepted.
    frames = static_cast<std::int64_t>(samples.size() / static_cast<std::size_t>(channels));
}

AudioClip::AudioClip(std::int64_t length, int channelCount, int rate, int sourceRate)
    : channels(channelCount)
    , sampleRate(rate)
    , sourceSampleRate(sourceRate == 0 ? rate : sourceRate)
    , frames(length)
    , silent(true)
{
    Check();
    // Zero frames are allowed, as in the other constructor.
    if (frames < 0)
    {
        throw std::invalid_argument("An audio clip cannot last fewer than no frames.");
    }
}

AudioClip AudioClip::Silent(std::int64_t frames, int channels, int sampleRate, int sourceSampleRate)
{
    return AudioClip(frames, channels, sampleRate, sourceSampleRate);
}

void AudioClip::Check() const
{
    if (channels < 1 || channels > MAX_CHANNELS)
    {
        throw std::invalid_argument("An audio clip has 1 or 2 channels, not " + std::to_string(channels) +
                                    ".");
    }
    if (sampleRate <= 0 || sourceSampleRate <= 0)
    {
        throw std::invalid_argument("An audio clip's sample rate must be positive.");
    }
}

} // namespace Korvale::Engine
