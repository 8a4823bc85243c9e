/*
 * Turns each channel's spectrum into band heights: fetch the bins, form a weighted sum per band,
 * divide by the band's running maximum. Initialize sizes the buffers and works out which bins
 * belong to which band, so it must succeed before the first update. The getters return what the
 * last update stored. Left and right share the bin intervals but keep separate maxima, so each
 * side is scaled on its own.
 */
#include "library/scene/audio/FFTAudioSpectrumProvider.h"

#include "engine/audio/AudioSystem.h"
#include "library/utils/Exceptions.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace Korvale::Library::Scene::Audio
{

FFTAudioSpectrumProvider::FFTAudioSpectrumProvider(Engine::AudioSystem& audio, Settings settings)
    : audio(audio)
    , settings(settings)
{
}

void FFTAudioSpectrumProvider::Initialize(int freqBandsCount)
{
    AudioSpectrumProvider::Initialize(freqBandsCount);
    if (settings.samplesCount < 64 || settings.samplesCount > 8192 || settings.samplesCount % 2 != 0)
    {
        throw Utils::InvalidOperationException("Invalid samples count.");
    }
    // This value is where the divisor in UpdateChannel starts, and the divisor never falls, so a
    // positive start rules out dividing by zero.
    if (settings.defaultMax <= 0.001F)
    {
        throw Utils::InvalidOperationException("Invalid default max.");
    }
    if (freqBandsCount != static_cast<int>(THIRTY_TWO_BAND_STARTS.size()))
    {
        throw Utils::ArgumentOutOfRangeException("freqBandsCount");
    }
    freqBandsType = FreqBandsType::ThirtyTwoBands;

    const auto samples = static_cast<std::size_t>(settings.samplesCount);
    const auto bands = static_cast<std::size_t>(freqBandsCount);
    samplesLeft.assign(samples, 0.0F);
    samplesRight.assign(samples, 0.0F);
    freqBandsLeft.assign(bands, 0.0F);
    freqBandsRight.assign(bands, 0.0F);
    // Initialising again also forgets the peaks reached so far.
    maxLeft.assign(bands, settings.defaultMax);
    maxRight.assign(bands, settings.defaultMax);
    freqBandsLeftRelative.assign(bands, 0.0F);
    freqBandsRightRelative.assign(bands, 0.0F);

    sampleRate = audio.SampleRate();
    if (sampleRate < MIN_SAMPLE_RATE)
    {
        throw Utils::InvalidOperationException("Invalid sample rate: " + std::to_string(sampleRate));
    }
    bandSampleIntervals.assign(bands, SampleInterval{});
    UpdateBandSampleIntervals(THIRTY_TWO_BAND_STARTS, sampleRate, settings.samplesCount, bandSampleIntervals);
}

int FFTAudioSpectrumProvider::GetSampleIndex(float frequency, int sampleRate, int samplesCount,
                                             int lowerBound)
{
    // The bins cover 0 Hz to half the sample rate. At 48000 Hz with 512 bins each is 46.875 Hz
    // wide, so 650 Hz gives position 13.87 and bin 13.
    const double position = static_cast<double>(frequency) / sampleRate * 2.0 * samplesCount;
    const int index = std::clamp(static_cast<int>(std::floor(position)), 0, samplesCount - 1);
    // A bound past the top bin is ignored to keep the index valid. The caller then gets a start no
    // higher than the previous band's, which tells it that the bins have run out.
    return index < lowerBound && lowerBound < samplesCount ? lowerBound : index;
}

void FFTAudioSpectrumProvider::UpdateBandSampleIntervals(std::span<const float> bandStarts, int sampleRate,
                                                         int samplesCount,
                                                         std::span<SampleInterval> intervals)
{
    if (bandStarts.size() != intervals.size())
    {
        throw Utils::InvalidOperationException(
            "Band start frequencies count does not match freqency-bands count.");
    }
    if (intervals.empty())
    {
        return;
    }
    const std::size_t count = intervals.size();
    intervals[0].first = GetSampleIndex(bandStarts[0], sampleRate, samplesCount, 0);
    // A band ends one bin before the next begins, so its end is known only once the next start is.
    for (std::size_t i = 1; i < count; ++i)
    {
        SampleInterval& previous = intervals[i - 1];
        // Low bands can be narrower than a bin. At 48000 Hz with 512 bins, the starts 0, 8 and 20
        // Hz all fall in bin 0, and the bound spreads them over bins 0, 1 and 2.
        const int start = GetSampleIndex(bandStarts[i], sampleRate, samplesCount, previous.first + 1);
        previous.last = start - 1;
        if (previous.last < previous.first)
        {
            // The spectrum has no bins left: the rest repeat the last band that had some.
            const SampleInterval repeated = i >= 2 ? intervals[i - 2] : SampleInterval{};
            std::fill(intervals.begin() + static_cast<std::ptrdiff_t>(i - 1), intervals.end(), repeated);
            break;
        }
        intervals[i].first = start;
    }
    SampleInterval& last = intervals[count - 1];
    last.last = samplesCount - 1;
    // A last band holding just the top bin borrows its neighbour's start: with 512 bins, a
    // neighbour at 510 and a last band at 511 make the last band 510 to 511. The copy brings the
    // neighbour's end along, so the end is set again below.
    if (count >= 2 && last.first >= last.last)
    {
        last = intervals[count - 2];
    }
    last.last = samplesCount - 1;
}

void FFTAudioSpectrumProvider::PerformUpdate()
{
    UpdateChannel(0, samplesLeft, freqBandsLeft, maxLeft, freqBandsLeftRelative);
    UpdateChannel(1, samplesRight, freqBandsRight, maxRight, freqBandsRightRelative);
}

void FFTAudioSpectrumProvider::UpdateChannel(int channel, std::vector<float>& samples,
                                             std::vector<float>& bands, std::vector<float>& max,
                                             std::vector<float>& relative)
{
    audio.GetSpectrum(channel, samples, settings.fftWindow);
    for (std::size_t band = 0; band < bands.size(); ++band)
    {
        const SampleInterval interval = bandSampleIntervals[band];
        // Higher bins weigh more, so the flat high bands are not dwarfed by the low ones.
        float sum = 0.0F;
        // The later division by the last bin's weight makes that bin count fully and lower ones a
        // little less. Magnitudes 0.1 and 0.2 in bins 4 and 5 give (0.5 + 1.2) / 6 = 0.283.
        for (int bin = interval.first; bin <= interval.last; ++bin)
        {
            sum += samples[static_cast<std::size_t>(bin)] * static_cast<float>(bin + 1);
        }
        // A band left without bins (a spectrum too coarse for the table) reads silent.
        const float value =
            interval.last >= interval.first ? sum / static_cast<float>(interval.last + 1) : 0.0F;
        bands[band] = value;
        // Raising the maximum before dividing makes a new peak read exactly 1. From a maximum of
        // 0.2, a value of 0.3 reads 1 and a following 0.15 reads 0.5.
        max[band] = std::max(max[band], value);
        relative[band] = std::clamp(value / max[band], 0.0F, 1.0F);
    }
}

float FFTAudioSpectrumProvider::GetRelativeBandValueLeft(int bandIndex) const
{
    // The cast turns a negative index into a huge one, so at() throws for it just as for an index
    // past the last band.
    return freqBandsLeftRelative.at(static_cast<std::size_t>(bandIndex));
}

float FFTAudioSpectrumProvider::GetRelativeBandValueRight(int bandIndex) const
{
    return freqBandsRightRelative.at(static_cast<std::size_t>(bandIndex));
}

} // namespace Korvale::Library::Scene::Audio
