// Generating a level lays its clips out under the content root, renders only what the clip cache
// lacks, and clears away what an earlier run left behind.

#include "tools/levelgen/LevelGenerator.h"

#include "tools/levelgen/ScoreError.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <unistd.h>

namespace Korvale::Tavrine::Tools::LevelGen::Tests
{

namespace
{

// The fourth and fifth fields, test and quick, become the level's folders under Levels in the
// content root. The kind, normal, puts the level under the length rule tested at the end.
constexpr const char* CATALOGUE = "0 normal 3C54EDB1-D98E-4539-9673-7E87B3186722 test quick 0 0 0\n";

// One short verse played twelve times: a level of the catalogue's length that renders few clips.
constexpr const char* SCORE = R"(tempo 140
turn 8
part left  program 0
part right program 11
part bass  program 33
pattern roots R---
palette p
  background #102030
  gradient #000000
  planet #000000
  outline #000000
  left #ffffff
  right #ffffff
  accent #ffffff
end
pre intro 3
  chords | C |
  bass roots
end
verse v 4
  chords | C | F | G | C |
  bass roots
  left  | C4 . . . | . . . . | E4 - . . | . . . . |
  right | . . G5 . | A5 . . . | . . . . | C6 . . . |
end
post 2
  chords | C |
end
section s
  pre intro
  verses v v v v v v v v v v v v
  palette p
end
demo v
)";

// Gives each test its own sources, content root and cache under one temporary root, so that a
// test's first Generate starts with nothing cached. The tests then edit the source or the options
// and generate again.
class GeneratorFixture : public testing::Test
{
protected:
    GeneratorFixture()
        : root(std::filesystem::temp_directory_path() / ("tavrine-levelgen-" + std::to_string(getpid())))
    {
        // An interrupted run with the same process id may have left its folder, and a filled cache
        // would spoil the counts of rendered clips.
        std::filesystem::remove_all(root);
        std::filesystem::create_directories(root / "src");
        Write(root / "src" / "catalogue.txt", CATALOGUE);
        Write(root / "src" / "quick.score", SCORE);
        options.catalogue = root / "src" / "catalogue.txt";
        options.sources = root / "src";
        options.resource = "quick";
        options.contentRoot = root / "content";
        options.cache = root / "cache";
        options.soundFont = "/usr/share/sounds/sf2/FluidR3_GM.sf2";
        options.toolIdentity = "test";
    }
    ~GeneratorFixture() override { std::filesystem::remove_all(root); }

    // Replaces the whole file. Its folder has to exist already, since a stream creates the file
    // but no folders.
    static void Write(const std::filesystem::path& path, const std::string& text)
    {
        std::ofstream(path, std::ios::trunc) << text;
    }

    std::filesystem::path Audio(const std::string& name) const
    {
        return root / "content" / "Levels" / "test" / "quick" / "audio" / (name + ".ogg");
    }

    // Looks through all subfolders, so the count does not depend on how the files are laid out. A
    // folder that does not exist throws.
    static int CountFiles(const std::filesystem::path& folder)
    {
        int count = 0;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(folder))
        {
            count += entry.is_regular_file() ? 1 : 0;
        }
        return count;
    }

    const std::filesystem::path root;
    GeneratorOptions options;
};

} // namespace

TEST_F(GeneratorFixture, RendersEachClipOnceAndAgainOnlyWhenItsMusicChanges)
{
    // pre, back, left, right, post, demo and seven effects
    constexpr int CLIPS = 13;
    const GeneratorResult first = LevelGenerator::Generate(options);
    EXPECT_EQ(first.clipsRendered, CLIPS);
    // Two left and three right notes a verse, played twelve times: 5 * 12 = 60. The plays count
    // here, while the verse's clips are rendered once.
    EXPECT_EQ(first.plan.NotesCount(), 60);
    for (const char* name : {"pre_intro", "v_back", "v_left", "v_right", "post", "demo", "sfx_note_fail_left",
                             "sfx_diamond_collect", "sfx_win_back"})
    {
        EXPECT_TRUE(std::filesystem::is_regular_file(Audio(name))) << name;
    }

    const GeneratorResult again = LevelGenerator::Generate(options);
    EXPECT_EQ(again.clipsRendered, 0);
    EXPECT_EQ(again.clipsReused, CLIPS);

    // A new right hand changes the right track and the demo, which plays both hands, and nothing else.
    std::string changed = SCORE;
    // C6 occurs once in the source, in the right hand's last bar.
    changed.replace(changed.find("C6 . . . |"), 10, "D6 . . . |");
    Write(root / "src" / "quick.score", changed);
    const GeneratorResult edited = LevelGenerator::Generate(options);
    EXPECT_EQ(edited.clipsRendered, 2);
    // Still 13 and not 15: the two outdated clips leave the cache when their replacements enter
    // it.
    EXPECT_EQ(CountFiles(options.cache), CLIPS);

    // Another build of the tool renders everything again.
    options.toolIdentity = "test 2";
    EXPECT_EQ(LevelGenerator::Generate(options).clipsRendered, CLIPS);
    EXPECT_EQ(CountFiles(options.cache), CLIPS);
}

TEST_F(GeneratorFixture, RemovesWhatIsNoLongerPartOfTheLevel)
{
    LevelGenerator::Generate(options);
    const auto stale = Audio("old_verse_back");
    // The first run has to come before this, as it creates the audio folder. No plan named this
    // file, while v_back below was a real clip of that run; both have to go.
    Write(stale, "left over");
    std::string renamed = SCORE;
    // The verse's name stands in its definition, in the section's order of play and in the demo
    // line. All three change together, or the source would refer to a verse it does not define.
    for (const auto& [from, to] : {std::pair<std::string, std::string>{"verse v 4", "verse w 4"},
                                   {"verses v v v v v v v v v v v v", "verses w w w w w w w w w w w w"},
                                   {"demo v", "demo w"}})
    {
        renamed.replace(renamed.find(from), from.size(), to);
    }
    Write(root / "src" / "quick.score", renamed);
    LevelGenerator::Generate(options);
    EXPECT_FALSE(std::filesystem::exists(stale));
    EXPECT_FALSE(std::filesystem::exists(Audio("v_back")));
    EXPECT_TRUE(std::filesystem::exists(Audio("w_back")));
}

TEST_F(GeneratorFixture, RefusesALevelTheCatalogueDoesNotList)
{
    options.resource = "missing";
    EXPECT_THROW(LevelGenerator::Generate(options), ScoreError);
}

TEST_F(GeneratorFixture, RefusesANormalLevelOutsideTheCataloguesLength)
{
    std::string shorter = SCORE;
    // 30 is the length of the text searched for. A verse of 16 beats at tempo 140 lasts about 6.9
    // s: twelve make some 82 s, which the pre and post tracks bring past 90 s, while two make
    // under 14 s.
    shorter.replace(shorter.find("verses v v v v v v v v v v v v"), 30, "verses v v");
    Write(root / "src" / "quick.score", shorter);
    try
    {
        LevelGenerator::Generate(options);
        ADD_FAILURE() << "a 25 s level was accepted";
    }
    catch (const ScoreError& error)
    {
        EXPECT_NE(std::string(error.what()).find("a level lasts 90 to 150 s"), std::string::npos)
            << error.what();
    }
}

} // namespace Korvale::Tavrine::Tools::LevelGen::Tests
