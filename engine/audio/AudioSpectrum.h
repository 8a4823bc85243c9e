#pragma once

// The spectrum of the mixed output for the visualizers: a windowed FFT (kissfft) of the latest output
// of one channel, as magnitudes from 0 Hz to half the sample rate, and the folding of those bins into
// frequency bands. Main thread only; the buffers for a size are made at its first use.

#include "engine/audio/FftWindow.h"

#include <map>
#include <memory>
#include <span>

namespace Korvale::Engine
{

class AudioMixer;

class AudioSpectrum
{
public:
    static constexpr int MAX_BINS = 8192;

    AudioSpectrum();
    ~AudioSpectrum();
    AudioSpectrum(const AudioSpectrum&) = delete;
    AudioSpectrum& operator=(const AudioSpectrum&) = delete;

    // Fills every bin of `bins` (1 to MAX_BINS of them) from the latest 2 × bins.size() frames of the
    // channel. Bin k is centred on k × sample rate ÷ (2 × bins.size()); a full-scale sine centred on a
    // bin reads about 1 there.
    void Analyze(const AudioMixer& mixer, int channel, std::span<float> bins, FftWindow window);

    // The bin whose centre is nearest the frequency, within 0 … binCount − 1.
    static int BinOfFrequency(double frequency, int sampleRate, int binCount);
    // Band i holds the bins from bandStarts[i] up to the next band's start (the last band up to half
    // the sample rate); its value is the loudest of them, 0 when it has none.
    static void FoldIntoBands(std::span<const float> bins, std::span<const float> bandStarts, int sampleRate,
                              std::span<float> bands);

private:
    struct Plan;

    Plan& PlanFor(int binCount, FftWindow window);

    std::map<int, std::unique_ptr<Plan>> plans;
};

} // namespace Korvale::Engine
