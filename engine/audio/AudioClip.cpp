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
    if (samples.size() % static_cast<std::size_t>(channels) != 0)
    {
        throw std::invalid_argument("An audio clip's samples must hold whole frames.");
    }
    frames = static_cast<std::int64_t>(samples.size() / static_cast<std::size_t>(channels));
}

} // namespace Korvale::Engine
