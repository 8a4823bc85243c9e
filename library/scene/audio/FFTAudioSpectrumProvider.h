#pragma once

// The spectrum of what the player hears: the mixer's latest output per stereo channel, analysed
// through a window and folded into thirty-two bands from 0 Hz to half the sample rate. Each band is
// shown relative to the loudest value it has reached, which starts at `defaultMax` and never falls, so
// a loud passage leaves later ones lower. Main thread; the analysis reads the mixer's published recent
// output without making the audio thread wait.

#include "engine/audio/FftWindow.h"
#include "library/scene/audio/AudioSpectrumProvider.h"

#include <array>
#include <span>
#include <vector>

namespace Korvale::Engine
{
class AudioSystem;
}

namespace Korvale::Library::Scene::Audio
{

class FFTAudioSpectrumProvider final : public AudioSpectrumProvider
{
public:
    static constexpr int MIN_SAMPLE_RATE = 8000;

    enum class FreqBandsType
    {
        ThirtyTwoBands = 0,
    };

    static constexpr std::array<float, 32> THIRTY_TWO_BAND_STARTS{
        0,    8,    20,   36,   60,   90,   130,  190,  250,  310,  370,  430,  500,  650,  900,  1200,
        1600, 2000, 2400, 2800, 3200, 3600, 4050, 4500, 5000, 5700, 6400, 7200, 8000, 8800, 9700, 10700};

    // Tuning values of the scene.
    struct Settings
    {
        // Spectrum bins per channel: even, 64 … 8192.
        int samplesCount = 512;
        Engine::FftWindow fftWindow = Engine::FftWindow::Blackman;
        // Where every band's running maximum starts; above 0.001.
        float defaultMax = 0.2F;
    };

    // The first and last spectrum bin of a band; a band without bins ends before it starts.
    struct SampleInterval
    {
        int first = 0;
        int last = -1;
    };

    FFTAudioSpectrumProvider(Engine::AudioSystem& audio, Settings settings);

    void Initialize(int freqBandsCount) override;
    void PerformUpdate() override;
    float GetRelativeBandValueLeft(int bandIndex) const override;
    float GetRelativeBandValueRight(int bandIndex) const override;

    FreqBandsType GetFreqBandsType() const { return freqBandsType; }
    int SampleRate() const { return sampleRate; }
    std::span<const SampleInterval> BandSampleIntervals() const { return bandSampleIntervals; }
    std::span<const float> MaxLeft() const { return maxLeft; }
    std::span<const float> MaxRight() const { return maxRight; }

    // The bin of a frequency, no lower than `lowerBound` while that is a bin.
    static int GetSampleIndex(float frequency, int sampleRate, int samplesCount, int lowerBound);
    // The bins of each band for that band table: one at least wherever the resolution allows, the last
    // band reaching to the top bin.
    static void UpdateBandSampleIntervals(std::span<const float> bandStarts, int sampleRate, int samplesCount,
                                          std::span<SampleInterval> intervals);

private:
    void UpdateChannel(int channel, std::vector<float>& samples, std::vector<float>& bands,
                       std::vector<float>& max, std::vector<float>& relative);

    Engine::AudioSystem& audio;
    Settings settings;
    FreqBandsType freqBandsType = FreqBandsType::ThirtyTwoBands;
    int sampleRate = 0;
    std::vector<SampleInterval> bandSampleIntervals;
    std::vector<float> samplesLeft;
    std::vector<float> samplesRight;
    std::vector<float> freqBandsLeft;
    std::vector<float> freqBandsRight;
    std::vector<float> maxLeft;
    std::vector<float> maxRight;
    std::vector<float> freqBandsLeftRelative;
    std::vector<float> freqBandsRightRelative;
};

} // namespace Korvale::Library::Scene::Audio
