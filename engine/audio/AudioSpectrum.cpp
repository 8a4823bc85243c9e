/*
 * Turns the mixer's recent output into amplitudes by copying samples, weighting them with a
 * window, transforming them and scaling the complex result. Each bin count has its own Plan, kept
 * as long as the analyzer lives, which holds the FFT state, the work buffers and the window last
 * used at that size. PlanFor must run before the samples are weighted, because it also brings the
 * plan's window up to date. The two static helpers need no plan; they rest on the same bin width,
 * sample rate ÷ (2 × bins).
 */
#include "engine/audio/AudioSpectrum.h"

#include "engine/audio/AudioMixer.h"

#include <algorithm>
#include <cmath>
#include <kiss_fftr.h>
#include <numbers>
#include <stdexcept>
#include <string>
#include <vector>

namespace Korvale::Engine
{
namespace
{

// The window is symmetric and includes both end points: with size 5, Hann gives 0, 0.5, 1, 0.5, 0.
double WindowValue(FftWindow window, int index, int size)
{
    // A single point would divide by zero, so it takes the middle of the window.
    const double x = size > 1 ? static_cast<double>(index) / static_cast<double>(size - 1) : 0.5;
    const double angle = 2.0 * std::numbers::pi * x;
    switch (window)
    {
    case FftWindow::Rectangular:
        return 1.0;
    case FftWindow::Triangle:
        return 1.0 - std::abs(2.0 * x - 1.0);
    case FftWindow::Hamming:
        return 0.54 - 0.46 * std::cos(angle);
    case FftWindow::Hann:
        return 0.5 - 0.5 * std::cos(angle);
    case FftWindow::Blackman:
        return 0.42 - 0.5 * std::cos(angle) + 0.08 * std::cos(2.0 * angle);
    case FftWindow::BlackmanHarris:
        return 0.35875 - 0.48829 * std::cos(angle) + 0.14128 * std::cos(2.0 * angle) -
               0.01168 * std::cos(3.0 * angle);
    }
    return 1.0;
}

} // namespace

struct AudioSpectrum::Plan
{
    // N bins need 2N real samples, and the real FFT of those gives N + 1 values: 512 bins mean
    // 1024 samples and 513 values. The last value, at half the sample rate, needs room here
    // although Analyze does not hand it out.
    explicit Plan(int binCount)
        : bins(binCount)
        , config(kiss_fftr_alloc(2 * binCount, 0, nullptr, nullptr))
        , samples(static_cast<std::size_t>(2 * binCount))
        , window(static_cast<std::size_t>(2 * binCount))
        , spectrum(static_cast<std::size_t>(binCount + 1))
    {
        if (config == nullptr)
        {
            throw std::bad_alloc();
        }
    }
    ~Plan() { kiss_fftr_free(config); }
    Plan(const Plan&) = delete;
    Plan& operator=(const Plan&) = delete;

    void UseWindow(FftWindow type)
    {
        // The type alone cannot tell whether the window is filled: windowType starts as
        // Rectangular, so without windowReady a first Rectangular request would leave every weight
        // at 0.
        if (windowReady && type == windowType)
        {
            return;
        }
        const int size = static_cast<int>(window.size());
        double sum = 0.0;
        for (int i = 0; i < size; ++i)
        {
            window[static_cast<std::size_t>(i)] = static_cast<float>(WindowValue(type, i, size));
            sum += window[static_cast<std::size_t>(i)];
        }
        windowSum = static_cast<float>(sum);
        windowType = type;
        windowReady = true;
    }

    int bins;
    kiss_fftr_cfg config;
    std::vector<float> samples;
    std::vector<float> window;
    std::vector<kiss_fft_cpx> spectrum;
    FftWindow windowType = FftWindow::Rectangular;
    bool windowReady = false;
    float windowSum = 1.0F;
};

AudioSpectrum::AudioSpectrum() = default;
AudioSpectrum::~AudioSpectrum() = default;

AudioSpectrum::Plan& AudioSpectrum::PlanFor(int binCount, FftWindow window)
{
    auto found = plans.find(binCount);
    if (found == plans.end())
    {
        found = plans.emplace(binCount, std::make_unique<Plan>(binCount)).first;
    }
    // The window belongs to the size, so callers that alternate window types at one size recompute
    // it on each call.
    found->second->UseWindow(window);
    return *found->second;
}

void AudioSpectrum::Analyze(const AudioMixer& mixer, int channel, std::span<float> bins, FftWindow window)
{
    if (bins.empty() || bins.size() > static_cast<std::size_t>(MAX_BINS))
    {
        throw std::invalid_argument("A spectrum has 1 to " + std::to_string(MAX_BINS) + " bins.");
    }
    Plan& plan = PlanFor(static_cast<int>(bins.size()), window);
    mixer.CopyRecentOutput(channel, plan.samples);
    for (std::size_t i = 0; i < plan.samples.size(); ++i)
    {
        plan.samples[i] *= plan.window[i];
    }
    kiss_fftr(plan.config, plan.samples.data(), plan.spectrum.data());
    // Scaled by the window's sum, so the reading is the sine's amplitude whatever the window.
    const float scale = 2.0F / plan.windowSum;
    for (std::size_t k = 0; k < bins.size(); ++k)
    {
        const kiss_fft_cpx value = plan.spectrum[k];
        // A sine's strength is split between a bin and its mirror image, hence the factor 2; bin 0
        // has no mirror and takes half of that. With a rectangular window of 1024 samples, a full
        // sine on a bin gives 512 × 2 ÷ 1024 = 1, and a constant 1 gives 1024 × 1 ÷ 1024 = 1.
        bins[k] = std::sqrt(value.r * value.r + value.i * value.i) * (k == 0 ? scale / 2.0F : scale);
    }
}

int AudioSpectrum::BinOfFrequency(double frequency, int sampleRate, int binCount)
{
    const double binWidth = static_cast<double>(sampleRate) / (2.0 * binCount);
    const auto bin = static_cast<int>(std::lround(frequency / binWidth));
    // At 48000 Hz with 512 bins a bin is 46.875 Hz wide: 1000 Hz lands on 21, while 24000 Hz
    // rounds to 512 and is clamped to 511.
    return std::clamp(bin, 0, binCount - 1);
}

// One pass over the bins in which the band index only moves forward, so bandStarts must be
// ascending. With four bins at 8000 Hz and starts 500 and 2000, bin 0 is skipped, bin 1 goes to
// band 0, and bins 2 and 3 go to band 1.
void AudioSpectrum::FoldIntoBands(std::span<const float> bins, std::span<const float> bandStarts,
                                  int sampleRate, std::span<float> bands)
{
    if (bands.size() != bandStarts.size())
    {
        throw std::invalid_argument("Every band needs its start frequency.");
    }
    std::fill(bands.begin(), bands.end(), 0.0F);
    if (bands.empty())
    {
        return;
    }
    const double binWidth = static_cast<double>(sampleRate) / (2.0 * static_cast<double>(bins.size()));
    std::size_t band = 0;
    for (std::size_t k = 0; k < bins.size(); ++k)
    {
        const double frequency = static_cast<double>(k) * binWidth;
        if (frequency < bandStarts[0])
        {
            continue;
        }
        // A loop rather than a single step, since a band narrower than a bin can be passed over
        // entirely; it then keeps its 0.
        while (band + 1 < bandStarts.size() && frequency >= bandStarts[band + 1])
        {
            ++band;
        }
        bands[band] = std::max(bands[band], bins[k]);
    }
}

} // namespace Korvale::Engine
