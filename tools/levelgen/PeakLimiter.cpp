#include "tools/levelgen/PeakLimiter.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace Korvale::Tavrine::Tools::LevelGen
{

std::vector<float> PeakLimiter::Envelope(const std::vector<float>& interleaved, int channels, int sampleRate,
                                         float ceiling)
{
    const std::size_t width = static_cast<std::size_t>(channels);
    const std::size_t frames = interleaved.size() / width;
    const auto attack = static_cast<std::size_t>(std::lround(ATTACK_SECONDS * sampleRate));
    // The gain each frame needs, reached `attack` frames ahead of the frame; most frames need none.
    std::vector<float> needed(frames, 1.0f);
    bool any = false;
    for (std::size_t f = 0; f < frames; ++f)
    {
        float peak = 0;
        for (std::size_t c = 0; c < width; ++c)
        {
            peak = std::max(peak, std::abs(interleaved[f * width + c]));
        }
        if (peak > ceiling)
        {
            any = true;
            const float gain = ceiling / peak;
            for (std::size_t k = f > attack ? f - attack : 0; k <= f; ++k)
            {
                needed[k] = std::min(needed[k], gain);
            }
        }
    }
    if (!any)
    {
        return needed;
    }
    // Recovery towards 1 along an exponential, never above what a frame needs.
    const auto recovery = static_cast<float>(std::exp(-1.0 / (RELEASE_SECONDS * sampleRate)));
    float held = 1.0f;
    for (std::size_t f = 0; f < frames; ++f)
    {
        held = std::min(needed[f], 1.0f - (1.0f - held) * recovery);
        needed[f] = held;
    }
    // The mean over the last `attack` frames smooths the descent into a ramp; every frame of that span
    // needs no more than the peak at its end allows, so neither does the mean.
    double sum = 0;
    std::vector<float> smoothed(frames);
    for (std::size_t f = 0; f < frames; ++f)
    {
        sum += needed[f];
        if (f > attack)
        {
            sum -= needed[f - attack - 1];
        }
        smoothed[f] = static_cast<float>(sum / static_cast<double>(std::min(f, attack) + 1));
    }
    return smoothed;
}

void PeakLimiter::Apply(std::vector<float>& interleaved, int channels, const std::vector<float>& envelope)
{
    const std::size_t width = static_cast<std::size_t>(channels);
    for (std::size_t f = 0; f < envelope.size() && f * width < interleaved.size(); ++f)
    {
        for (std::size_t c = 0; c < width; ++c)
        {
            interleaved[f * width + c] *= envelope[f];
        }
    }
}

} // namespace Korvale::Tavrine::Tools::LevelGen
