// A section's pre part, one verse with both hands' tracks and the level's post part, chained the way
// the planet chains them, checked on what the mixer put out: each part's first sample must land on the
// logical end of the back track before it, so the music runs on without a gap or a doubled beat.

#include "tests/game/scene/audio/GameAudioTestKit.h"

#include <gtest/gtest.h>

namespace Korvale::Tavrine::Game::Scene::Audio::Testing
{
namespace
{

struct Track
{
    AudioTrackType type;
    const char* path;
};

struct Part
{
    int sub;
    std::vector<Track> tracks;
};

TEST(GameAudioChain, EachPartsFirstSampleLandsOnTheLogicalEndOfTheBackTrackBeforeIt)
{
    GameAudioScene scene;
    EngineGameAudioManager& manager = scene.Manager();
    // Levels of powers of two, so every sum of parts is exact in the mix.
    const std::int64_t preFrames = RATE / 2;
    const std::int64_t verseFrames = RATE * 6 / 10;
    const std::int64_t postFrames = RATE * 4 / 10;
    constexpr float PRE = 1.0F / 8;
    constexpr float VERSE = 1.0F / 16 + 1.0F / 32 + 1.0F / 64;
    constexpr float POST = 1.0F / 4;
    scene.WriteConstantClip("Music/pre", preFrames, PRE);
    scene.WriteConstantClip("Music/verse_back", verseFrames, 1.0F / 16);
    scene.WriteConstantClip("Music/verse_left", verseFrames, 1.0F / 32);
    scene.WriteConstantClip("Music/verse_right", verseFrames, 1.0F / 64);
    scene.WriteConstantClip("Music/post", postFrames, POST);
    const std::vector<Part> parts = {
        {0, {{AudioTrackType::Back, "Music/pre"}}},
        {1,
         {{AudioTrackType::Back, "Music/verse_back"},
          {AudioTrackType::Left, "Music/verse_left"},
          {AudioTrackType::Right, "Music/verse_right"}}},
        {0, {{AudioTrackType::Back, "Music/post"}}},
    };
    for (const Part& part : parts)
    {
        for (const Track& track : part.tracks)
        {
            manager.LoadAudioClip(track.path);
        }
    }

    scene.RunFrame();
    const std::int64_t preStart = scene.Clock() + RATE / 10;
    for (const Track& track : parts[0].tracks)
    {
        manager.PlayScheduled(track.type, parts[0].sub, track.path, 0.1F);
    }
    std::size_t current = 0;
    bool nextAdded = false;
    float progress = 0.0F;
    for (int frame = 0; frame < 200 && current < parts.size(); ++frame)
    {
        scene.RunFrame();
        bool finished = false;
        progress = manager.GetSubProgress(parts[current].sub, progress, scene.DeltaTime(), finished);
        // Past the tail of the part before on the other sub, as the timeline's appearance times are.
        if (!nextAdded && current + 1 < parts.size() && progress > 0.2F)
        {
            for (const Track& track : parts[current + 1].tracks)
            {
                manager.PlaySchelduledAfter(track.type, parts[current + 1].sub, track.path);
            }
            nextAdded = true;
        }
        if (finished)
        {
            ++current;
            nextAdded = false;
            progress = current < parts.size()
                           ? manager.GetSubProgress(parts[current].sub, 0.0F, 0.0F, finished)
                           : 0.0F;
        }
    }
    ASSERT_EQ(current, parts.size());
    scene.RunFrames(12);

    const std::int64_t verseStart = preStart + preFrames - OVERLAP_FRAMES;
    const std::int64_t postStart = verseStart + verseFrames - OVERLAP_FRAMES;
    const std::int64_t end = postStart + postFrames;
    ASSERT_GT(scene.RecordedFrames(), end);
    struct Expected
    {
        const char* what;
        std::int64_t frame;
        float output;
    };
    const Expected expected[] = {
        {"before the pre part", preStart - 1, 0.0F},
        {"the pre part's first sample", preStart, PRE},
        {"before the verse", verseStart - 1, PRE},
        {"the verse's first sample, under the pre part's tail", verseStart, PRE + VERSE},
        {"the pre part's last sample", preStart + preFrames - 1, PRE + VERSE},
        {"the verse alone", preStart + preFrames, VERSE},
        {"before the post part", postStart - 1, VERSE},
        {"the post part's first sample, under the verse's tail", postStart, VERSE + POST},
        {"the post part alone", verseStart + verseFrames, POST},
        {"the post part's last sample", end - 1, POST},
        {"after the post part", end, 0.0F},
    };
    for (const Expected& e : expected)
    {
        SCOPED_TRACE(e.what);
        EXPECT_EQ(scene.Output(e.frame, 0), e.output);
        EXPECT_EQ(scene.Output(e.frame, 1), e.output);
    }
    for (std::int64_t frame = preStart; frame < end; ++frame)
    {
        ASSERT_GT(scene.Output(frame), 0.0F) << "silence at frame " << frame;
    }
}

} // namespace
} // namespace Korvale::Tavrine::Game::Scene::Audio::Testing
