// Every note the player plays sounds in that hand's track at its beat, and the track is silent between
// the notes: checked on the rendered and encoded tracks, of a fixture verse and of every shipped level.

#include "tests/tools/HandTrackProbe.h"
#include "tools/levelgen/Arranger.h"
#include "tools/levelgen/Catalogue.h"
#include "tools/levelgen/ScoreParser.h"
#include "tools/levelgen/SoundFile.h"
#include "tools/levelgen/SynthRenderer.h"

#include <cmath>
#include <filesystem>
#include <gtest/gtest.h>
#include <unistd.h>

namespace Korvale::Tavrine::Tools::LevelGen::Tests
{

namespace
{

// A General MIDI sound font installed on the system. Only the fixture test renders with it; the
// shipped levels are read as finished files.
constexpr const char* SOUND_FONT = "/usr/share/sounds/sf2/FluidR3_GM.sf2";

// Notes of every kind a hand plays: short notes that ring on, chords, long notes, notes close
// together, swung off-beats, and long rests.
constexpr const char* FIXTURE = R"(
tempo 96
turn 8
swing 0.6
part left  program 0  ring 2
part right program 73 ring 0.5
pattern pad x---
palette p
  background #000000
  gradient #000000
  planet #000000
  outline #000000
  left #ffffff
  right #ffffff
  accent #ffffff
end
pre intro 3
  chords | C |
  harmony pad
end
verse v 4
  chords | C | F | G | C |
  harmony pad
  left  | C3 . . . | E3+G3 . A3 . | . . . . | B3 - - . |
  right | . G5 . A5 | C6 . D6 E6 . . . . | !G5 - . . | 'C6 . . . |
end
post 2
  chords | C |
end
section s
  pre intro
  verses v
  palette p
end
demo v
)";

// A scratch folder that lives as long as the object. The process id keeps simultaneous runs apart;
// within one process the names have to differ, since a second object of the same name would empty
// the first one's folder.
class TempFolder
{
public:
    explicit TempFolder(const std::string& name)
        : path(std::filesystem::temp_directory_path() / ("tavrine-" + name + "-" + std::to_string(getpid())))
    {
        std::filesystem::remove_all(path);
        std::filesystem::create_directories(path);
    }
    ~TempFolder() { std::filesystem::remove_all(path); }
    const std::filesystem::path path;
};

// The reference points into the plan, so the plan has to outlive it. An absent name throws, which
// fails the test and says which clip was wanted.
const ClipRecipe& ClipNamed(const LevelPlan& plan, const std::string& name)
{
    for (const ClipRecipe& clip : plan.clips)
    {
        if (clip.name == name)
        {
            return clip;
        }
    }
    throw std::runtime_error("no clip " + name);
}

// Goes through an Ogg Vorbis file and back, so that the probe measures the note edges as the
// encoder leaves them, not the raw render. The file takes the clip's name, so clips sharing a
// folder need different names.
SoundFile::Sound RenderEncoded(const SynthRenderer& renderer, const ClipRecipe& clip,
                               const TempFolder& folder)
{
    const std::string path = (folder.path / (clip.name + ".ogg")).string();
    SoundFile::Write(path, renderer.Render(clip), SynthRenderer::SAMPLE_RATE, SynthRenderer::CHANNELS,
                     SoundFile::Encoding::OggVorbis);
    return SoundFile::Read(path);
}

std::string Joined(const std::vector<std::string>& problems)
{
    std::string text;
    for (const std::string& problem : problems)
    {
        text += "\n  " + problem;
    }
    return text;
}

} // namespace

TEST(HandTracks, FixtureTracksSoundAtEveryNoteAndAreSilentBetween)
{
    const Score score = ScoreParser::Parse(FIXTURE, "fixture.score");
    const LevelPlan plan = Arranger::Arrange(score, "Levels/test/fixture/audio");
    const PlannedVerse& verse = plan.verses.at("v");
    // C3, the chord E3+G3, A3 and B3: a chord counts as one note, and holds and rests add none.
    ASSERT_EQ(verse.left.notes.size(), 4u);
    ASSERT_EQ(verse.right.notes.size(), 7u);

    const TempFolder folder("hand-tracks");
    const SynthRenderer renderer(SOUND_FONT);
    const auto left = RenderEncoded(renderer, ClipNamed(plan, "v_left"), folder);
    const auto right = RenderEncoded(renderer, ClipNamed(plan, "v_right"), folder);

    // The track outlasts the verse by the overlap, and encoding must not change its length by a
    // single frame.
    EXPECT_EQ(left.Frames(),
              std::lround((verse.seconds + Arranger::OVERLAP_SECONDS) * SynthRenderer::SAMPLE_RATE));
    // Comparing with an empty list, rather than asking whether it is empty, makes a failure print
    // the problems.
    EXPECT_EQ(HandTrackProbe::Problems(left, verse.left), std::vector<std::string>{});
    EXPECT_EQ(HandTrackProbe::Problems(right, verse.right), std::vector<std::string>{});
    // The probe hears the difference: the left track does not follow the right hand's notes.
    EXPECT_FALSE(HandTrackProbe::Problems(left, verse.right).empty());
}

TEST(HandTracks, ChartNotesStandWhereTheirSoundStarts)
{
    const Score score = ScoreParser::Parse(FIXTURE, "fixture.score");
    const LevelPlan plan = Arranger::Arrange(score, "Levels/test/fixture/audio");
    const PlannedVerse& verse = plan.verses.at("v");
    const double spb = score.SecondsPerBeat();
    for (const PlannedStaff* staff : {&verse.left, &verse.right})
    {
        for (const PlannedNote& note : staff->notes)
        {
            // The position already includes the lead beats, so it converts to the track's own time
            // without an offset. At tempo 96 a beat is 60 / 96 = 0.625 s.
            EXPECT_NEAR(note.position * spb, note.soundStart, 1e-9);
        }
    }
    // Swung off-beat, long, inverted and not-brief notes keep what the score says of them.
    const auto& right = verse.right.notes;
    EXPECT_DOUBLE_EQ(right[0].position, Arranger::LEAD_BEATS + 1.0);
    // E6 is the fourth of eight slots in bar 2, each half a beat long: 4 + 3 * 0.5 = 5.5, which
    // swing 0.6 moves to 5.6.
    EXPECT_DOUBLE_EQ(right[4].position, Arranger::LEAD_BEATS + 5.6);
    // !G5 with one '-' covers two beats and is inverted. 'C6 has no hold, yet its apostrophe keeps
    // it from being brief, as the plain G5 at the start is.
    EXPECT_DOUBLE_EQ(right[5].duration, 2.0);
    EXPECT_TRUE(right[5].inverted);
    EXPECT_FALSE(right[5].brief);
    EXPECT_FALSE(right[6].brief);
    EXPECT_TRUE(right[0].brief);
    EXPECT_DOUBLE_EQ(verse.left.notes[3].duration, 3.0);
    EXPECT_DOUBLE_EQ(verse.timeShift, Arranger::LEAD_BEATS * spb);
}

class ShippedLevel : public testing::TestWithParam<CatalogueEntry>
{
};

TEST_P(ShippedLevel, HandTracksSoundAtEveryNoteAndAreSilentBetween)
{
    const CatalogueEntry& entry = GetParam();
    const Score score =
        ScoreParser::ParseFile(std::string(TAVRINE_LEVEL_SOURCES_DIR) + "/" + entry.resource + ".score");
    const LevelPlan plan = Arranger::Arrange(score, "Levels/" + entry.pack + "/" + entry.resource + "/audio");
    // The folder named to Arrange above, seen from the content root.
    const std::filesystem::path audio =
        std::filesystem::path(TAVRINE_CONTENT_DIR) / "Levels" / entry.pack / entry.resource / "audio";
    for (const auto& [name, verse] : plan.verses)
    {
        for (const auto& [side, staff] : {std::pair{"left", &verse.left}, std::pair{"right", &verse.right}})
        {
            const auto sound = SoundFile::Read((audio / (name + "_" + side + ".ogg")).string());
            EXPECT_EQ(sound.Frames(),
                      std::lround((verse.seconds + Arranger::OVERLAP_SECONDS) * SynthRenderer::SAMPLE_RATE));
            const auto problems = HandTrackProbe::Problems(sound, *staff);
            EXPECT_TRUE(problems.empty()) << name << " " << side << ":" << Joined(problems);
        }
        // The back track has no staff to be probed against, so only its length is checked.
        const auto back = SoundFile::Read((audio / (name + "_back.ogg")).string());
        EXPECT_EQ(back.Frames(),
                  std::lround((verse.seconds + Arranger::OVERLAP_SECONDS) * SynthRenderer::SAMPLE_RATE))
            << name;
    }
}

// The catalogue is loaded while the tests are being registered, before any of them runs. The
// resource becomes part of the test's name, which GoogleTest wants unique and made of letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Catalogue, ShippedLevel,
    testing::ValuesIn(Catalogue::Load(std::string(TAVRINE_LEVEL_SOURCES_DIR) + "/catalogue.txt").Entries()),
    [](const testing::TestParamInfo<CatalogueEntry>& info) { return info.param.resource; });

} // namespace Korvale::Tavrine::Tools::LevelGen::Tests
