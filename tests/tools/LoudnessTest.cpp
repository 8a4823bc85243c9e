// Every level's music, each of its sound effects and the menu's theme reach one loudness with their
// true peaks under the ceiling: the gain rule, the meter it trusts, and the content the build made,
// measured as the game plays it.

#include "engine/core/LogSink.h"
#include "engine/core/MainThreadQueue.h"
#include "engine/resources/ResourceManager.h"
#include "game/level/LevelAssetLoader.h"
#include "game/level/LevelDefinition.h"
#include "game/level/LevelSection.h"
#include "game/level/LevelVerse.h"
#include "tools/levelgen/Arranger.h"
#include "tools/levelgen/Catalogue.h"
#include "tools/levelgen/LoudnessGain.h"
#include "tools/levelgen/LoudnessMeter.h"
#include "tools/levelgen/PeakLimiter.h"
#include "tools/levelgen/SoundFile.h"
#include "tools/levelgen/SynthRenderer.h"

#include <cmath>
#include <filesystem>
#include <gtest/gtest.h>
#include <limits>
#include <numbers>

namespace Korvale::Tavrine::Tools::LevelGen::Tests
{

namespace
{

constexpr double TOLERANCE_LU = 1.0;
// What a player's speaker may be driven to; the gain aims lower, for the encoder's overshoot.
constexpr double PEAK_LIMIT_DBTP = -1.0;
// The synthetic signals keep a rate of their own; the meter and the limiter work at any.
constexpr int RATE = 44100;
constexpr int SHIPPED_RATE = SynthRenderer::SAMPLE_RATE;

std::vector<float> Sine(double frequency, double amplitude, double seconds)
{
    const auto frames = static_cast<std::size_t>(seconds * RATE);
    std::vector<float> samples(frames * 2);
    for (std::size_t f = 0; f < frames; ++f)
    {
        const auto value = static_cast<float>(
            amplitude * std::sin(2 * std::numbers::pi * frequency * static_cast<double>(f) / RATE));
        samples[f * 2] = value;
        samples[f * 2 + 1] = value;
    }
    return samples;
}

std::filesystem::path ContentFile(const std::string& resource)
{
    return std::filesystem::path(TAVRINE_CONTENT_DIR) / (resource + ".ogg");
}

// The loudness check on sound that the gain may have stopped short of the target for its peak.
void ExpectAtTarget(const Loudness& loudness, const std::string& what)
{
    EXPECT_LT(loudness.truePeak, PEAK_LIMIT_DBTP) << what;
    const bool peakLimited = loudness.truePeak > LoudnessGain::CEILING_DBTP - 0.5;
    if (!peakLimited)
    {
        EXPECT_NEAR(loudness.integrated, LoudnessGain::TARGET_LUFS, TOLERANCE_LU) << what;
    }
}

} // namespace

// EBU's reference: a 1 kHz sine at -23 dBFS in both channels measures -23 LUFS, and its true peak is
// its amplitude.
TEST(LoudnessMeter, MeasuresTheReferenceSineAndSilence)
{
    const Loudness sine = LoudnessMeter::Measure(Sine(1000, std::pow(10.0, -23.0 / 20), 5), RATE, 2);
    EXPECT_NEAR(sine.integrated, -23.0, 0.1);
    EXPECT_NEAR(sine.truePeak, -23.0, 0.1);

    const Loudness silence = LoudnessMeter::Measure(std::vector<float>(RATE * 2, 0.0f), RATE, 2);
    EXPECT_EQ(silence.integrated, -std::numeric_limits<double>::infinity());
    EXPECT_EQ(LoudnessGain::Decibels(silence), 0);
}

TEST(LoudnessGain, RaisesQuietMusicLowersLoudMusicAndStopsAtTheCeiling)
{
    struct Case
    {
        const char* what;
        Loudness measured;
        double decibels;
    };
    const Case cases[] = {
        {"quiet, with headroom", {-26.0, -14.0}, 10.0},
        {"loud", {-10.0, -0.2}, -6.0},
        {"quiet, but the peak reaches the ceiling first", {-26.0, -6.0}, LoudnessGain::CEILING_DBTP + 6.0},
        {"loud with a peak past full scale", {-15.0, 3.0}, LoudnessGain::CEILING_DBTP - 3.0},
        {"at the target", {LoudnessGain::TARGET_LUFS, -8.0}, 0.0},
    };
    for (const Case& c : cases)
    {
        EXPECT_NEAR(LoudnessGain::Decibels(c.measured), c.decibels, 1e-9) << c.what;
    }
    EXPECT_NEAR(LoudnessGain::Factor(-6.0), 0.501, 0.001);
}

// Quiet music with a few sharp attacks far above it, as a celesta over a soft backing: the gain alone
// would stop at the ceiling well short of the target; the limiter holds the attacks so that the turn
// reaches the target, and leaves the music between them as the gain made it. Attacks further above
// the music than the limiter may take away leave the music short of the target.
TEST(LoudnessGain, ATurnLimitsAFewSharpPeaksToReachTheTarget)
{
    struct Case
    {
        const char* what;
        double music;
        double attack;
        double attackSeconds;
        bool reachesTarget;
    };
    for (const Case& c : {Case{"attacks the limiter can hold", 0.006, 0.06, 0.005, true},
                          Case{"attacks too far above the music", 0.02, 0.5, 0.001, false}})
    {
        std::vector<float> music = Sine(220, c.music, 8);
        // Each attack a short burst of a high note.
        const std::vector<float> burst = Sine(2000, c.attack, c.attackSeconds);
        for (const std::size_t frame : {RATE, 3 * RATE, 5 * RATE})
        {
            for (std::size_t i = 0; i < burst.size(); ++i)
            {
                music[frame * 2 + i] += burst[i];
            }
        }
        const Loudness rendered = LoudnessMeter::Measure(music, RATE, 2);
        ASSERT_LT(LoudnessGain::Decibels(rendered), LoudnessGain::TARGET_LUFS - rendered.integrated - 3)
            << c.what << ": the fixture's peaks should stop a plain gain";
        const auto turned = [&](const LoudnessGain::Turn& turn)
        {
            std::vector<float> copy = music;
            LoudnessGain::Apply(copy, 2, RATE, turn);
            return copy;
        };
        const LoudnessGain::Turn turn =
            LoudnessGain::TurnFor(rendered, [&](const LoudnessGain::Turn& raised)
                                  { return LoudnessMeter::Measure(turned(raised), RATE, 2); });
        const std::vector<float> result = turned(turn);
        const Loudness heard = LoudnessMeter::Measure(result, RATE, 2);
        EXPECT_LE(heard.truePeak, LoudnessGain::CEILING_DBTP + 1e-6) << c.what;
        if (c.reachesTarget)
        {
            EXPECT_NEAR(heard.integrated, LoudnessGain::TARGET_LUFS, 0.2) << c.what;
        }
        else
        {
            EXPECT_LT(heard.integrated, LoudnessGain::TARGET_LUFS - 1) << c.what;
            EXPECT_LE(turn.raise,
                      LoudnessGain::CEILING_DBTP + LoudnessGain::MAX_LIMITING_DB - rendered.truePeak + 1e-9)
                << c.what;
        }
        const float gain = LoudnessGain::Factor(turn.raise + turn.trim);
        const std::size_t between = 2 * RATE + 100;
        EXPECT_NEAR(result[between * 2], music[between * 2] * gain, 1e-6)
            << c.what << ": the music between the attacks";
    }
}

TEST(PeakLimiter, HoldsEveryPeakUnderTheCeilingAndLeavesTheRestAlone)
{
    std::vector<float> sound = Sine(440, 0.3, 2);
    sound[RATE * 2] = 0.95f;
    sound[RATE * 2 + 1] = -1.4f;
    const std::vector<float> envelope = PeakLimiter::Envelope(sound, 2, RATE, 0.5f);
    ASSERT_EQ(envelope.size(), sound.size() / 2);
    std::vector<float> limited = sound;
    PeakLimiter::Apply(limited, 2, envelope);
    for (std::size_t i = 0; i < limited.size(); ++i)
    {
        ASSERT_LE(std::abs(limited[i]), 0.5f + 1e-6f) << "sample " << i;
    }
    // Both channels come down together, and only around the peak.
    EXPECT_NEAR(limited[RATE * 2] / sound[RATE * 2], limited[RATE * 2 + 1] / sound[RATE * 2 + 1], 1e-6);
    const auto settled = static_cast<std::size_t>((PeakLimiter::RELEASE_SECONDS * 10 + 0.01) * RATE);
    const auto ahead = static_cast<std::size_t>((PeakLimiter::ATTACK_SECONDS + 0.001) * RATE);
    EXPECT_EQ(envelope[RATE - ahead], 1.0f);
    EXPECT_GT(envelope[RATE + settled], 0.999f);
    EXPECT_EQ(PeakLimiter::Envelope(Sine(440, 0.3, 1), 2, RATE, 0.5f), std::vector<float>(RATE, 1.0f));
}

class ShippedLoudness : public testing::TestWithParam<CatalogueEntry>
{
protected:
    ShippedLoudness()
        : resources(TAVRINE_CONTENT_DIR, mainThread, log)
    {
        Game::Level::LevelAssetLoader::RegisterAssetTypes(resources);
    }

    Engine::MainThreadQueue mainThread;
    Engine::StderrLogSink log;
    Engine::ResourceManager resources;
};

// The level as the game plays it to a player who matches every note: each section's pre track, each
// verse once with both hands over its back track, the post track, every part starting where the one
// before it logically ends, OVERLAP_SECONDS before its clip's end.
TEST_P(ShippedLoudness, LevelMusicAndEffectsReachTheTarget)
{
    const CatalogueEntry& entry = GetParam();
    const auto level = Game::Level::LevelAssetLoader(resources).LoadDefinition(
        "Levels/" + entry.pack + "/" + entry.resource + "/easy/" + entry.resource);
    ASSERT_TRUE(level);

    std::vector<float> mix;
    std::size_t start = 0;
    auto play = [&](const std::string& resource)
    {
        const SoundFile::Sound sound = SoundFile::Read(ContentFile(resource).string());
        EXPECT_EQ(sound.sampleRate, SHIPPED_RATE) << resource;
        EXPECT_EQ(sound.channels, 2) << resource;
        mix.resize(std::max(mix.size(), start * 2 + sound.samples.size()), 0.0f);
        for (std::size_t i = 0; i < sound.samples.size(); ++i)
        {
            mix[start * 2 + i] += sound.samples[i];
        }
        return static_cast<std::size_t>(sound.Frames() -
                                        std::lround(Arranger::OVERLAP_SECONDS * SHIPPED_RATE));
    };
    for (const auto& section : level->levelSections)
    {
        start += play(section->preTrackResource);
        for (const auto& verse : section->verses)
        {
            play(verse->GetStaffData(true).audioTrackResource);
            play(verse->GetStaffData(false).audioTrackResource);
            start += play(verse->backTrackResource);
        }
    }
    play(level->postTrackResource);
    const Loudness music = LoudnessMeter::Measure(mix, SHIPPED_RATE, 2);
    std::cout << "[ figures  ] " << entry.resource << " music " << music.integrated << " LUFS, true peak "
              << music.truePeak << " dBTP\n";
    EXPECT_NEAR(music.integrated, LoudnessGain::TARGET_LUFS, TOLERANCE_LU) << entry.resource;
    EXPECT_LT(music.truePeak, PEAK_LIMIT_DBTP) << entry.resource;

    ASSERT_TRUE(level->audioConfig);
    const auto& effects = *level->audioConfig;
    for (const std::string* effect :
         {&effects.noteLeftFailClip, &effects.noteRightFailClip, &effects.winBackClip, &effects.lossBackClip,
          &effects.rewardGainClip, &effects.diamondAppearanceAudioClip, &effects.diamondCollectAudioClip})
    {
        const SoundFile::Sound sound = SoundFile::Read(ContentFile(*effect).string());
        ExpectAtTarget(LoudnessMeter::Measure(sound.samples, sound.sampleRate, sound.channels), *effect);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Catalogue, ShippedLoudness,
    testing::ValuesIn(Catalogue::Load(std::string(TAVRINE_LEVEL_SOURCES_DIR) + "/catalogue.txt").Entries()),
    [](const testing::TestParamInfo<CatalogueEntry>& info) { return info.param.resource; });

TEST(ShippedTheme, IsAsLoudAsTheLevels)
{
    const SoundFile::Sound sound = SoundFile::Read(ContentFile("Menu/audio/root").string());
    const Loudness theme = LoudnessMeter::Measure(sound.samples, sound.sampleRate, sound.channels);
    std::cout << "[ figures  ] menu theme " << theme.integrated << " LUFS, true peak " << theme.truePeak
              << " dBTP\n";
    EXPECT_NEAR(theme.integrated, LoudnessGain::TARGET_LUFS, TOLERANCE_LU);
    EXPECT_LT(theme.truePeak, PEAK_LIMIT_DBTP);
}

} // namespace Korvale::Tavrine::Tools::LevelGen::Tests
