// The measured spectrum the visualizer reads: which bins make each band, which band a tone lights,
// the running maximum, and the same reading for the same audio.

#include "library/scene/audio/FFTAudioSpectrumProvider.h"

#include "engine/audio/AudioSource.h"
#include "library/utils/Exceptions.h"
#include "tests/engine/audio/AudioTestKit.h"

#include <gtest/gtest.h>
#include <vector>

namespace Korvale::Library::Scene::Audio
{
namespace
{

using Engine::AudioTests::OfflineAudio;
using Engine::AudioTests::SineClip;
using Interval = FFTAudioSpectrumProvider::SampleInterval;

// Both test uses go through this helper, so each row and the 64-bin check read the same band
// table. The vector is sized to 32 before the call, and the provider fills it in place.
std::vector<Interval> Intervals(int sampleRate, int samplesCount)
{
    std::vector<Interval> intervals(32);
    FFTAudioSpectrumProvider::UpdateBandSampleIntervals(FFTAudioSpectrumProvider::THIRTY_TWO_BAND_STARTS,
                                                        sampleRate, samplesCount, intervals);
    return intervals;
}

TEST(FFTAudioSpectrumProvider, BandsTakeTheBinsOfTheirFrequencies)
{
    struct Case
    {
        int sampleRate;
        int samplesCount;
        int band;
        Interval expected;
    };
    // Both ends of an interval are inclusive and neighbours meet: band 30 ends at bin 227 and band
    // 31 starts at 228, running to the last bin, 511. With 512 bins over 24000 Hz a bin is 46.875
    // Hz wide, so band 13 stops at 18 because the next band's 900 Hz start falls in bin 19 (900 /
    // 46.875 = 19.2). At 44100 Hz the bins are narrower and band 31 starts later, at 248.
    const Case cases[] = {
        {48000, 512, 0, {0, 0}},      {48000, 512, 12, {12, 12}},   {48000, 512, 13, {13, 18}},
        {48000, 512, 30, {206, 227}}, {48000, 512, 31, {228, 511}}, {44100, 512, 12, {12, 14}},
        {44100, 512, 31, {248, 511}}, {48000, 64, 0, {0, 0}},       {48000, 64, 30, {30, 30}},
        {48000, 64, 31, {31, 63}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.sampleRate) + " Hz, " + std::to_string(c.samplesCount) +
                     " bins, band " + std::to_string(c.band));
        const Interval actual = Intervals(c.sampleRate, c.samplesCount)[static_cast<std::size_t>(c.band)];
        EXPECT_EQ(actual.first, c.expected.first);
        EXPECT_EQ(actual.last, c.expected.last);
    }
    // At 64 bins every band below the last is a single bin of its own.
    const std::vector<Interval> coarse = Intervals(48000, 64);
    // The loop stops before band 31, which takes every remaining bin, 31 to 63.
    for (int band = 0; band < 31; ++band)
    {
        EXPECT_EQ(coarse[static_cast<std::size_t>(band)].first, band);
        EXPECT_EQ(coarse[static_cast<std::size_t>(band)].last, band);
    }
}

// A tone played on the left only, after `seconds` of mixing; the provider is updated once.
struct TonePlayer
{
    // The pan of -1 sends the tone to the left channel alone, which is what lets the tests demand
    // an exact zero on the right.
    explicit TonePlayer(double frequency, float amplitude = 0.5F)
        : source(offline.audio)
    {
        source.SetClip(SineClip(frequency, 2.0, 1, amplitude));
        source.SetPan(-1.0F);
        source.Play();
        provider.Initialize(32);
    }

    // The frame count is cut down to a whole number. However long the mix, the provider takes a
    // single reading at its end, so the running maximum moves at most once per call.
    void Mix(double seconds)
    {
        offline.Render(static_cast<std::int64_t>(seconds * Engine::AudioTests::RATE));
        provider.PerformUpdate();
    }

    // Declaration order matters: members are built top to bottom, and both the source and the
    // provider take offline.audio in their construction.
    OfflineAudio offline;
    Engine::AudioSource source;
    FFTAudioSpectrumProvider provider{offline.audio, {}};
};

TEST(FFTAudioSpectrumProvider, ASineLightsItsBandOnItsSideOnly)
{
    TonePlayer player(1000.0);
    player.Mix(0.5);
    // 1000 Hz lies in the band from 900 to 1200 Hz.
    for (int band = 0; band < 32; ++band)
    {
        SCOPED_TRACE(band);
        const float left = player.provider.GetRelativeBandValueLeft(band);
        // The reading is relative to the band's running maximum. The tone's first reading lifts
        // that maximum to itself, so the ratio is about 1, while the quiet bands are still
        // measured against the starting 0.2.
        if (band == 14)
        {
            EXPECT_GT(left, 0.99F);
        }
        else
        {
            EXPECT_LT(left, 0.05F);
        }
        EXPECT_EQ(player.provider.GetRelativeBandValueRight(band), 0.0F);
    }
}

TEST(FFTAudioSpectrumProvider, TheMaximumKeepsTheLoudestValueAndNeverFalls)
{
    TonePlayer player(1000.0);
    // Before the first update the maximum is the default one from the settings, not zero, so a
    // relative reading has something to be divided by.
    EXPECT_FLOAT_EQ(player.provider.MaxLeft()[14], 0.2F);
    player.Mix(0.5);
    const float loudest = player.provider.MaxLeft()[14];
    EXPECT_GT(loudest, 0.2F);

    // Halving the volume halves the measured value but not the stored maximum, so the relative
    // reading settles near 0.5. If the maximum followed the signal down, it would return to 1.
    player.source.SetVolume(0.5F);
    player.Mix(0.5);
    EXPECT_FLOAT_EQ(player.provider.MaxLeft()[14], loudest);
    EXPECT_NEAR(player.provider.GetRelativeBandValueLeft(14), 0.5F, 0.02F);
    // Bands that never rose above the start keep it.
    EXPECT_FLOAT_EQ(player.provider.MaxLeft()[3], 0.2F);
    EXPECT_FLOAT_EQ(player.provider.MaxRight()[14], 0.2F);
}

TEST(FFTAudioSpectrumProvider, TheSameAudioReadsTheSameOnTheOfflineDevice)
{
    // Each player has its own audio and provider, stepped in lockstep. The values are compared
    // exactly, without a tolerance, and after every step, so a difference in the maximum's history
    // would show too.
    TonePlayer first(440.0);
    TonePlayer second(440.0);
    for (int step = 0; step < 5; ++step)
    {
        first.Mix(0.1);
        second.Mix(0.1);
        for (int band = 0; band < 32; ++band)
        {
            EXPECT_EQ(first.provider.GetRelativeBandValueLeft(band),
                      second.provider.GetRelativeBandValueLeft(band));
        }
    }
}

TEST(FFTAudioSpectrumProvider, RefusesSettingsItCannotAnalyse)
{
    OfflineAudio offline;
    struct Case
    {
        FFTAudioSpectrumProvider::Settings settings;
        int bands;
        const char* message;
    };
    // A single setting is bad in each row. 8194 is even and 511 lies between the two other refused
    // counts, so the rows cover too few, too many and an unsuitable count in between. The last row
    // changes the maximum alone.
    const Case cases[] = {
        {{63, Engine::FftWindow::Blackman, 0.2F}, 32, "Invalid samples count."},
        {{8194, Engine::FftWindow::Blackman, 0.2F}, 32, "Invalid samples count."},
        {{511, Engine::FftWindow::Blackman, 0.2F}, 32, "Invalid samples count."},
        {{512, Engine::FftWindow::Blackman, 0.001F}, 32, "Invalid default max."},
    };
    for (const Case& c : cases)
    {
        // Construction sits outside the try block because bad settings are reported by Initialize,
        // not by the constructor.
        FFTAudioSpectrumProvider provider(offline.audio, c.settings);
        try
        {
            provider.Initialize(c.bands);
            ADD_FAILURE() << c.message;
        }
        catch (const Utils::InvalidOperationException& failure)
        {
            EXPECT_STREQ(failure.what(), c.message);
        }
    }
    // The neighbours 31 and 33 are refused like 0 and 16. A bad band count is an argument failure
    // naming its parameter, unlike the bad settings above.
    for (const int bands : {0, 16, 31, 33})
    {
        FFTAudioSpectrumProvider provider(offline.audio, {});
        try
        {
            provider.Initialize(bands);
            ADD_FAILURE() << bands;
        }
        catch (const Utils::ArgumentOutOfRangeException& failure)
        {
            EXPECT_EQ(failure.ParamName(), "freqBandsCount");
        }
    }
    OfflineAudio slow(4000);
    // Default settings and 32 bands are accepted elsewhere, so this failure comes from the audio
    // device: Initialize checks more than its own argument.
    FFTAudioSpectrumProvider provider(slow.audio, {});
    EXPECT_THROW(provider.Initialize(32), Utils::InvalidOperationException);
}

} // namespace
} // namespace Korvale::Library::Scene::Audio
