// The spectrum the visualizers read: per channel, windowed, and foldable into bands.

#include "engine/audio/AudioSource.h"
#include "tests/engine/audio/AudioTestKit.h"

#include <algorithm>
#include <array>
#include <gtest/gtest.h>

namespace Korvale::Engine::AudioTests
{
namespace
{

// The visualizer's thirty-two bands, by their start frequencies in Hz.
constexpr std::array<float, 32> BAND_STARTS{0,    8,    20,   36,   60,   90,   130,  190,  250,  310,  370,
                                            430,  500,  650,  900,  1200, 1600, 2000, 2400, 2800, 3200, 3600,
                                            4050, 4500, 5000, 5700, 6400, 7200, 8000, 8800, 9700, 10700};

long Loudest(const std::vector<float>& values)
{
    // Of equal values the first wins, and an empty list gives 0.
    return std::max_element(values.begin(), values.end()) - values.begin();
}

TEST(AudioSpectrum, A1kHzSinePeaksInItsBinAndBandOnItsChannelOnly)
{
    const FftWindow windows[] = {FftWindow::Rectangular, FftWindow::Triangle, FftWindow::Hamming,
                                 FftWindow::Hann,        FftWindow::Blackman, FftWindow::BlackmanHarris};
    OfflineAudio offline;
    AudioSource source(offline.audio);
    source.SetClip(SineClip(1000.0, 1.0, 1, 0.5F));
    // A mono clip sounds on both sides, so the hard left pan is what leaves the right channel
    // empty for the check below.
    source.SetPan(-1.0F);
    source.Play();
    offline.Render(RATE / 2);

    // 512 bins share 0 to 24000 Hz, 46.875 Hz each; 1000 / 46.875 = 21.33, and the nearest bin is
    // 21.
    const int expectedBin = AudioSpectrum::BinOfFrequency(1000.0, RATE, 512);
    EXPECT_EQ(expectedBin, 21);
    for (const FftWindow window : windows)
    {
        SCOPED_TRACE(static_cast<int>(window));
        std::vector<float> left(512);
        std::vector<float> right(512);
        offline.audio.GetSpectrum(0, left, window);
        offline.audio.GetSpectrum(1, right, window);
        EXPECT_EQ(Loudest(left), expectedBin);
        // 1000 Hz lies a third of a bin off the bin's centre, so windows read it a little low.
        EXPECT_GT(left[static_cast<std::size_t>(expectedBin)], 0.3F);
        EXPECT_LT(left[static_cast<std::size_t>(expectedBin)], 0.55F);
        EXPECT_LT(*std::max_element(right.begin(), right.end()), 1e-6F);

        std::vector<float> bands(BAND_STARTS.size());
        // Bin 21 is centred on 984 Hz, inside the band that starts at 900 Hz, which has index 14.
        AudioSpectrum::FoldIntoBands(left, BAND_STARTS, RATE, bands);
        EXPECT_EQ(Loudest(bands), 14) << "900 to 1200 Hz";
    }
}

TEST(AudioSpectrum, ASineOnABinCentreReadsItsAmplitude)
{
    OfflineAudio offline;
    AudioSource source(offline.audio);
    // 64 bins at 48 kHz are 375 Hz apart; bin 8 is 3000 Hz.
    source.SetClip(SineClip(3000.0, 0.5, 2, 0.8F));
    source.Play();
    offline.Render(RATE / 4);
    std::vector<float> bins(64);
    // Read from the right channel, where the two-channel sine sounds too. On a bin's centre the
    // level lost to the window must be made good, so the bin reads the sine's own 0.8.
    offline.audio.GetSpectrum(1, bins, FftWindow::Hann);
    EXPECT_EQ(Loudest(bins), 8);
    EXPECT_NEAR(bins[8], 0.8F, 0.01F);
}

TEST(AudioSpectrum, SilenceAndTheStartReadZero)
{
    OfflineAudio offline;
    std::vector<float> bins(8192);
    // Nothing has been rendered yet, so all 8192 bins must come from silence.
    offline.audio.GetSpectrum(0, bins, FftWindow::Blackman);
    EXPECT_EQ(*std::max_element(bins.begin(), bins.end()), 0.0F);
}

TEST(AudioSpectrum, RefusesChannelsAndSizesItDoesNotHave)
{
    OfflineAudio offline;
    std::vector<float> bins(512);
    // The channels are 0 and 1, so 2 and -1 lie just outside them, as the sizes 0 and MAX_BINS + 1
    // do below.
    EXPECT_THROW(offline.audio.GetSpectrum(2, bins, FftWindow::Hann), std::out_of_range);
    EXPECT_THROW(offline.audio.GetSpectrum(-1, bins, FftWindow::Hann), std::out_of_range);
    std::vector<float> none;
    EXPECT_THROW(offline.audio.GetSpectrum(0, none, FftWindow::Hann), std::invalid_argument);
    std::vector<float> tooMany(AudioSpectrum::MAX_BINS + 1);
    EXPECT_THROW(offline.audio.GetSpectrum(0, tooMany, FftWindow::Hann), std::invalid_argument);
}

TEST(AudioSpectrum, BandsTakeTheLoudestOfTheirBins)
{
    // 8 bins at 1600 Hz: 100 Hz apart, bin k centred on 100 k Hz.
    const std::vector<float> bins{0.1F, 0.2F, 0.9F, 0.3F, 0.4F, 0.0F, 0.6F, 0.5F};
    // The bands take bin 1, bin 2, bins 3 to 6 and bin 7; the largest of 0.3, 0.4, 0.0 and 0.6 is
    // 0.6. Bin 0 lies below the first start and counts nowhere, and bin 7, exactly on the start at
    // 700 Hz, belongs to the band beginning there.
    const std::array<float, 4> starts{50.0F, 150.0F, 250.0F, 700.0F};
    std::vector<float> bands(4);
    AudioSpectrum::FoldIntoBands(bins, starts, 1600, bands);
    EXPECT_EQ(bands, (std::vector<float>{0.2F, 0.9F, 0.6F, 0.5F}));
}

} // namespace
} // namespace Korvale::Engine::AudioTests
