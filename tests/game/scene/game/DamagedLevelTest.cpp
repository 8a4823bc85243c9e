// A level that does not hold together cannot be played: a verse whose notes overlap stops the game
// as it starts, naming the verse's file and the note, and a clip of any section that is missing or cut
// short stops it within its first frames, before any verse plays, naming the clip, its section and
// its verse. Either way the error menu shows.

#include "game/level/LevelProgressDescription.h"
#include "tests/game/scene/game/GameSceneRig.h"

#include <filesystem>
#include <fstream>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace Korvale::Tavrine::Game::Scene::Game::Testing
{
namespace
{

using State = GameController::State;
using testing::HasSubstr;

struct DamagedAudio
{
    const char* name;
    std::vector<std::string> missingClips;
    std::map<std::string, double> clipLengths;
    // What the failure says besides the clip's path.
    const char* detail;
    const char* clip;
};

void PrintTo(const DamagedAudio& damage, std::ostream* os)
{
    *os << damage.name;
}

class DamagedLevelAudioTest : public testing::TestWithParam<DamagedAudio>
{
};

TEST_P(DamagedLevelAudioTest, StopsTheGameInErrorWithinItsFirstFramesNamingTheClip)
{
    GameSceneRigOptions options;
    options.missingClips = GetParam().missingClips;
    options.clipLengths = GetParam().clipLengths;
    GameSceneRig rig(options);

    // A quarter of a second of frames, while the first pre track still plays: every section's clips
    // are checked as play starts.
    ASSERT_TRUE(rig.RunUntilState(State::Error, 0.25)) << rig.Controller().FailureMessage();
    EXPECT_THAT(
        rig.Controller().FailureMessage(),
        testing::AllOf(HasSubstr(std::string(ORBIT_AUDIO) + GetParam().clip), HasSubstr(GetParam().detail)));
    EXPECT_TRUE(rig.Screens().errorMenuShown);
    rig.RunFrames(30);
    EXPECT_EQ(rig.Controller().GetState(), State::Error);
}

TEST(DamagedLevelTest, OverlappingNotesStopTheGameAsItStartsNamingTheVerse)
{
    GameSceneRigOptions options;
    options.alterContent = [](const std::filesystem::path& root)
    {
        // The left long note at beat 3 now lasts past the brief note at 6.5.
        const auto verse = root / "Levels/planet/orbit/verses/a.verse.json";
        std::ifstream in(verse);
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        const std::string held = R"("duration": 2})";
        ASSERT_NE(text.find(held), std::string::npos);
        text.replace(text.find(held), held.size(), R"("duration": 4})");
        std::ofstream(verse, std::ios::trunc) << text;
    };
    GameSceneRig rig(options);

    ASSERT_TRUE(rig.RunUntil([&] { return rig.Controller().GetState() != State::Starting; }, 0.1));
    EXPECT_EQ(rig.Controller().GetState(), State::Error);
    EXPECT_EQ(rig.Controller().FailureMessage(),
              "Invalid level asset 'Levels/planet/orbit/verses/a.verse.json': leftStaffData: Staff note 2 "
              "starts at beat 6.5, not after note 1 ends at beat 7.");
    EXPECT_TRUE(rig.Screens().errorMenuShown);
}

INSTANTIATE_TEST_SUITE_P(
    Clips, DamagedLevelAudioTest,
    testing::Values(
        DamagedAudio{"MissingPreTrack",
                     {"pre1"},
                     {},
                     "Insufficient track length (section: 0, verse: -1): the pre track",
                     "pre1' of 'Levels/planet/orbit/sections/first.section.json' is missing"},
        DamagedAudio{"MissingHandTrack",
                     {"b_left"},
                     {},
                     "Missing audio clip, staff: Left (section 0, verse 1; the hand's track",
                     "b_left' of 'Levels/planet/orbit/verses/b.verse.json' is missing"},
        // Verse a's staves must appear 2 s into its back track, after the pre part's staves have gone.
        DamagedAudio{"TruncatedBackTrack",
                     {},
                     {{"a_back", 1.0}},
                     "Insufficient track length (section: 0, verse: 0): the back track",
                     "a_back"},
        DamagedAudio{"TruncatedHandTrack",
                     {},
                     {{"a_right", 0.5}},
                     "Invalid note track position, staff: Right",
                     "a_right"},
        DamagedAudio{"TruncatedPreTrack",
                     {},
                     {{"pre1", 0.2}},
                     "Insufficient track length (section: 0, verse: -1): the pre track",
                     "pre1"},
        // The second section's clips load only after the first section has played, about ten seconds
        // in; their files are checked before play all the same.
        DamagedAudio{"MissingLaterPreTrack",
                     {"pre2"},
                     {},
                     "Insufficient track length (section: 1, verse: -1): the pre track",
                     "pre2' of 'Levels/planet/orbit/sections/second.section.json' is missing"},
        DamagedAudio{"MissingLaterHandTrack",
                     {"c_left"},
                     {},
                     "Missing audio clip, staff: Left (section 1, verse 0; the hand's track",
                     "c_left' of 'Levels/planet/orbit/verses/c.verse.json' is missing"},
        DamagedAudio{"MissingPostTrack",
                     {"post"},
                     {},
                     "Insufficient post track length: the post track",
                     "post' of 'Levels/planet/orbit/easy/orbit.level.json' is missing"},
        DamagedAudio{"TruncatedLaterBackTrack",
                     {},
                     {{"c_back", 1.0}},
                     "Insufficient track length (section: 1, verse: 0): the back track",
                     "c_back' of 'Levels/planet/orbit/verses/c.verse.json' lasts 0.850 s"},
        DamagedAudio{"TruncatedLaterHandTrack",
                     {},
                     {{"c_right", 0.5}},
                     "Invalid note track position, staff: Right (note 2 of section 1, verse 0",
                     "c_right' lasts 0.500 s"}),
    [](const testing::TestParamInfo<DamagedAudio>& info) { return std::string(info.param.name); });

} // namespace
} // namespace Korvale::Tavrine::Game::Scene::Game::Testing
