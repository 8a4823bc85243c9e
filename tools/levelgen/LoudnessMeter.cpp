/*
 * Wraps a libebur128 state that takes in sound frame by frame and gives its integrated loudness
 * and true peak. The constructor opens the state for just those two measurements, Add feeds it and
 * Result reads it without resetting it, so sound can be added in pieces. Measure does all three
 * steps for sound already in memory.
 */
#include "tools/levelgen/LoudnessMeter.h"

#include <algorithm>
#include <cmath>
#include <ebur128.h>
#include <stdexcept>
#include <string>

namespace Korvale::Tavrine::Tools::LevelGen
{

struct LoudnessMeter::State
{
    ebur128_state* meter = nullptr;
};

LoudnessMeter::LoudnessMeter(int sampleRate, int channels)
    : channels(channels)
    , state(std::make_unique<State>())
{
    // Checked before the casts below, which would turn a negative number into a huge unsigned one.
    if (sampleRate <= 0 || channels <= 0)
    {
        throw std::runtime_error("a loudness meter needs a sample rate and channels, not " +
                                 std::to_string(sampleRate) + " Hz and " + std::to_string(channels));
    }
    state->meter = ebur128_init(static_cast<unsigned>(channels), static_cast<unsigned long>(sampleRate),
                                EBUR128_MODE_I | EBUR128_MODE_TRUE_PEAK);
    if (!state->meter)
    {
        throw std::runtime_error("the loudness meter cannot be started");
    }
}

LoudnessMeter::~LoudnessMeter()
{
    // Runs only for a meter whose constructor finished, so the library's state exists here; the
    // unique_ptr frees just the struct around it.
    ebur128_destroy(&state->meter);
}

void LoudnessMeter::Add(const float* interleaved, std::size_t frames)
{
    // No frames is no fault, and the library is not called for them.
    if (frames > 0 && ebur128_add_frames_float(state->meter, interleaved, frames) != EBUR128_SUCCESS)
    {
        throw std::runtime_error("the loudness meter cannot take " + std::to_string(frames) + " frames");
    }
}

Loudness LoudnessMeter::Result() const
{
    Loudness result;
    if (ebur128_loudness_global(state->meter, &result.integrated) != EBUR128_SUCCESS)
    {
        throw std::runtime_error("the loudness meter cannot tell the integrated loudness");
    }
    double peak = 0;
    // The library keeps a peak for each channel; the loudest one counts for the whole sound.
    for (int channel = 0; channel < channels; ++channel)
    {
        double channelPeak = 0;
        if (ebur128_true_peak(state->meter, static_cast<unsigned>(channel), &channelPeak) != EBUR128_SUCCESS)
        {
            throw std::runtime_error("the loudness meter cannot tell the true peak");
        }
        peak = std::max(peak, channelPeak);
    }
    // The peak is a linear amplitude: 1.0 gives 0 dBTP, 0.5 about -6, and 0 gives minus infinity.
    result.truePeak = 20 * std::log10(peak);
    return result;
}

Loudness LoudnessMeter::Measure(const std::vector<float>& interleaved, int sampleRate, int channels)
{
    LoudnessMeter meter(sampleRate, channels);
    // The meter's constructor has already thrown for zero channels, so this cannot divide by zero.
    // Samples short of a whole frame at the end are left out.
    meter.Add(interleaved.data(), interleaved.size() / static_cast<std::size_t>(channels));
    return meter.Result();
}

} // namespace Korvale::Tavrine::Tools::LevelGen
