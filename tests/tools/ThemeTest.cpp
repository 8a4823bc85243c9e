// A theme is read from a score of its own kind and rendered as a loop that the game plays like a back
// track, each pass starting 0.15 s before the clip ends: the end of one pass and the start of the next
// add up to the music without a seam. Checked on a fixture loop before encoding, and on the menu's
// root theme as the build made it.

#include "tools/levelgen/Arranger.h"
#include "tools/levelgen/ScoreError.h"
#include "tools/levelgen/ScoreParser.h"
#include "tools/levelgen/SoundFile.h"
#include "tools/levelgen/SynthRenderer.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace Korvale::Tavrine::Tools::LevelGen::Tests
{

namespace
{

constexpr const char* SOUND_FONT = "/usr/share/sounds/sf2/FluidR3_GM.sf2";

constexpr const char* THEME = R"(tempo 120
part left    program 46
part harmony program 89
pattern pad x---
music loop 2
  chords | C | G |
  harmony pad
  left | C4 . E4 . | G4 . . . |
end
theme loop
)";

std::string Replaced(const std::string& text, const std::string& from, const std::string& to)
{
    std::string replaced = text;
    const auto at = replaced.find(from);
    if (at == std::string::npos)
    {
        throw std::runtime_error("the source has no '" + from + "'");
    }
    return replaced.replace(at, from.size(), to);
}

std::filesystem::path ContentSources()
{
    return std::filesystem::path(TAVRINE_LEVEL_SOURCES_DIR).parent_path();
}

// Interleaved stereo: the left channel's frame.
float Left(const std::vector<float>& samples, long frame)
{
    return samples[static_cast<std::size_t>(frame) * 2];
}

double Rms(const SoundFile::Sound& sound, long from, long to)
{
    double sum = 0;
    for (long f = from; f < to; ++f)
    {
        for (int c = 0; c < sound.channels; ++c)
        {
            const double s = sound.samples[static_cast<std::size_t>(f * sound.channels + c)];
            sum += s * s;
        }
    }
    return std::sqrt(sum / static_cast<double>((to - from) * sound.channels));
}

double Peak(const SoundFile::Sound& sound, long from, long to)
{
    double peak = 0;
    for (long f = from * sound.channels; f < to * sound.channels; ++f)
    {
        peak = std::max(peak, static_cast<double>(std::abs(sound.samples[static_cast<std::size_t>(f)])));
    }
    return peak;
}

} // namespace

TEST(ThemeScore, IsOneLoopOfItsMusicBlockWithEveryLineSounding)
{
    const Score score = ScoreParser::ParseTheme(THEME, "t.score");
    const ClipRecipe clip = Arranger::ArrangeTheme(score, "root");
    EXPECT_EQ(clip.name, "root");
    EXPECT_TRUE(clip.loop);
    EXPECT_DOUBLE_EQ(clip.loopOverlapSeconds, Arranger::OVERLAP_SECONDS);
    // Two bars at 120 bpm, and the overlap under which the next pass starts.
    EXPECT_DOUBLE_EQ(clip.seconds, 4.0 + Arranger::OVERLAP_SECONDS);
    const auto hand = std::count_if(clip.notes.begin(), clip.notes.end(),
                                    [](const ClipNote& note) { return note.channel == 0; });
    EXPECT_EQ(hand, 3);
}

TEST(ThemeScore, RefusesWhatIsNotATheme)
{
    struct Case
    {
        std::string text;
        bool theme;
        std::string message;
    };
    const std::vector<Case> cases{
        {Replaced(THEME, "theme loop", "theme other"), true, "t.score:10: no music block is called 'other'"},
        {Replaced(THEME, "theme loop", ""), true, "the theme names no music block to loop"},
        {Replaced(THEME, "music loop 2", "verse loop 2"), true, "t.score:5: 'verse' belongs in a level"},
        {Replaced(THEME, "tempo 120", "tempo 120\nturn 8"), true, "t.score:2: 'turn' belongs in a level"},
        {Replaced(THEME, "part left    program 46\n", ""), true,
         "has a hand's line but the theme has no part"},
        {Replaced(THEME, "tempo 120\n", ""), true, "the theme has no tempo"},
        {THEME, false, "t.score:5: 'music' belongs in a theme, not in a level"},
    };
    for (const Case& c : cases)
    {
        try
        {
            c.theme ? ScoreParser::ParseTheme(c.text, "t.score") : ScoreParser::Parse(c.text, "t.score");
            ADD_FAILURE() << "accepted: " << c.message;
        }
        catch (const ScoreError& error)
        {
            EXPECT_NE(std::string(error.what()).find(c.message), std::string::npos) << error.what();
        }
    }
}

// The same music as a plain loop of one pass and as a loop with the game's overlap: the overlapping
// clip's two ends add up to the plain loop's start, the rest is the plain loop, and the clip fades in
// and out from silence, so neither its start nor its end clicks.
TEST(ThemeLoop, PassesOfAnOverlappingLoopAddUpToTheSeamlessLoop)
{
    ClipRecipe plain;
    plain.name = "fixture";
    plain.seconds = 1.0;
    plain.loop = true;
    plain.fadeOutSeconds = 0;
    PartSound pad;
    pad.program = 89;
    pad.velocity = 70;
    plain.channels = {{3, pad}};
    // The chord rings on past the end of the pass, so the start of every pass carries its tail.
    plain.notes = {{0.05, 1.3, 3, 60, 70}, {0.05, 1.3, 3, 64, 70}, {0.6, 0.9, 3, 67, 70}};
    ClipRecipe overlapping = plain;
    overlapping.seconds = plain.seconds + Arranger::OVERLAP_SECONDS;
    overlapping.loopOverlapSeconds = Arranger::OVERLAP_SECONDS;

    const SynthRenderer renderer(SOUND_FONT);
    const std::vector<float> seamless = renderer.Render(plain);
    const std::vector<float> clip = renderer.Render(overlapping);
    const long pass = static_cast<long>(seamless.size() / 2);
    const auto overlap =
        static_cast<long>(std::lround(Arranger::OVERLAP_SECONDS * SynthRenderer::SAMPLE_RATE));
    ASSERT_EQ(static_cast<long>(clip.size() / 2), pass + overlap);

    double startPeak = 0;
    for (long f = 0; f < overlap; ++f)
    {
        startPeak = std::max(startPeak, static_cast<double>(std::abs(Left(seamless, f))));
        ASSERT_NEAR(Left(clip, f) + Left(clip, pass + f), Left(seamless, f), 1e-6) << "frame " << f;
    }
    EXPECT_GT(startPeak, 0.01) << "the fixture's tail should sound at the start of a pass";
    for (long f = overlap; f < pass; ++f)
    {
        ASSERT_EQ(Left(clip, f), Left(seamless, f)) << "frame " << f;
    }
    EXPECT_LT(std::abs(Left(clip, 0)), 1e-4);
    EXPECT_LT(std::abs(Left(clip, pass + overlap - 1)), 1e-4);
}

// The root theme the build generated: one pass is its sixteen bars exactly, it sounds throughout, its
// ends are silent, and where the next pass starts under the end of the last the sound runs on without
// a jump. The menu's tuning values name it and pulse on its beat.
TEST(ShippedTheme, LoopsAtItsLogicalLengthAndIsNotSilent)
{
    const Score score = ScoreParser::ParseThemeFile((ContentSources() / "music-src" / "root.score").string());
    const double passSeconds = score.GetBlock(score.theme).bars * score.meter * score.SecondsPerBeat();
    const std::filesystem::path file =
        std::filesystem::path(TAVRINE_CONTENT_DIR) / "Menu" / "audio" / "root.ogg";
    ASSERT_TRUE(std::filesystem::is_regular_file(file)) << file;
    const SoundFile::Sound sound = SoundFile::Read(file.string());
    ASSERT_EQ(sound.channels, 2);
    const double rate = sound.sampleRate;
    const long frames = sound.Frames();
    EXPECT_NEAR(static_cast<double>(frames) / rate - Arranger::OVERLAP_SECONDS, passSeconds, 1.0 / rate);

    const long second = sound.sampleRate;
    EXPECT_GT(Rms(sound, 0, frames), 0.03);
    for (long from = 0; from + second <= frames; from += second)
    {
        EXPECT_GT(Rms(sound, from, from + second), 0.01) << "silent at " << from / second << " s";
    }
    const long edge = sound.sampleRate / 1000;
    EXPECT_LT(Peak(sound, 0, edge), 0.01);
    EXPECT_LT(Peak(sound, frames - edge, frames), 0.01);

    // Two passes as the game plays them, the second starting one pass after the first.
    const auto pass = static_cast<long>(std::lround(passSeconds * rate));
    auto played = [&](long frame, int channel)
    {
        const auto at = [&](long f)
        {
            return f >= 0 && f < frames ? sound.samples[static_cast<std::size_t>(f * 2 + channel)] : 0.0f;
        };
        return at(frame) + at(frame - pass);
    };
    auto largestStep = [&](long from, long to, auto sample)
    {
        double step = 0;
        for (int channel = 0; channel < 2; ++channel)
        {
            for (long f = from; f + 1 < to; ++f)
            {
                step = std::max(step,
                                static_cast<double>(std::abs(sample(f + 1, channel) - sample(f, channel))));
            }
        }
        return step;
    };
    const double inside =
        largestStep(second, pass - second,
                    [&](long f, int c) { return sound.samples[static_cast<std::size_t>(f * 2 + c)]; });
    const double acrossTheSeam = largestStep(pass - second / 10, frames + second / 10, played);
    EXPECT_LE(acrossTheSeam, inside);

    std::ifstream tuningFile(ContentSources() / "scenes" / "MenuAudio.json");
    const nlohmann::json tuning = nlohmann::json::parse(tuningFile);
    EXPECT_EQ(tuning.at("rootMusicClip").get<std::string>(), "Menu/audio/root");
    const double beats = tuning.at("rootPulsePeriod").get<double>() / score.SecondsPerBeat();
    EXPECT_GE(beats, 1.0);
    EXPECT_NEAR(beats, std::round(beats), 1e-4) << "the root pulse keeps the theme's beat";
}

} // namespace Korvale::Tavrine::Tools::LevelGen::Tests
