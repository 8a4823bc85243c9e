// A level source is read into its music, and every fault is refused with the line it is on.

#include "tools/levelgen/ScoreParser.h"

#include "tools/levelgen/Arranger.h"
#include "tools/levelgen/Catalogue.h"
#include "tools/levelgen/MusicNotation.h"
#include "tools/levelgen/ScoreError.h"

#include <gtest/gtest.h>

namespace Korvale::Tavrine::Tools::LevelGen::Tests
{

namespace
{

constexpr const char* VALID = R"(tempo 100
turn 8
part left  program 0
part right program 11
pattern pad x---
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
end
verse v 4
  chords | C | F G |
  harmony pad
  left  | C4 . . . | . . . . | E4 - . . | . . . . |
  right | . . G5 . | A5 . . . | . . . . | C6 . . . |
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

// Changes the first occurrence only. A text that is not found throws, since an unchanged source
// would leave the case without its fault.
std::string Replaced(const std::string& from, const std::string& to)
{
    std::string text = VALID;
    const auto at = text.find(from);
    if (at == std::string::npos)
    {
        throw std::runtime_error("the valid source has no '" + from + "'");
    }
    return text.replace(at, from.size(), to);
}

// Arranges as well as parses, so that a fault refused by either step comes back as text. An
// accepted source gives an empty string, which holds none of the expected messages, so its case
// fails.
std::string ErrorOf(const std::string& text)
{
    try
    {
        Arranger::Arrange(ScoreParser::Parse(text, "x.score"), "Levels/t/x/audio");
    }
    catch (const ScoreError& error)
    {
        return error.what();
    }
    return "";
}

} // namespace

TEST(ScoreParser, ReadsTheMusicOfAValidSource)
{
    const Score score = ScoreParser::Parse(VALID, "x.score");
    EXPECT_EQ(score.tempo, 100);
    const Block& verse = score.GetBlock("v");
    // Two bars of chords repeat to fill the verse's four: C at beat 0, F at 4, G at 6, and the
    // same again from 8. That makes six, the third being G.
    ASSERT_EQ(verse.chords.size(), 6u);
    EXPECT_DOUBLE_EQ(verse.chords[2].beat, 6.0);
    EXPECT_DOUBLE_EQ(verse.chords[2].length, 2.0);
    ASSERT_EQ(verse.left.size(), 2u);
    EXPECT_DOUBLE_EQ(verse.left[1].beat, 8.0);
    EXPECT_DOUBLE_EQ(verse.left[1].held, 2.0);
    // G5 is 60 + 12 + 7 = 79. It stands on beat 2 and A5 on beat 4, hence the gap of 2.
    EXPECT_EQ(verse.right[0].pitches, std::vector<int>{79});
    EXPECT_DOUBLE_EQ(verse.right[0].gapToNext, 2.0);
    EXPECT_FLOAT_EQ(score.palettes.at("p").background.g, 0x20 / 255.0f);
}

TEST(ScoreParser, RefusesFaultsNamingTheirLine)
{
    struct Case
    {
        std::string from;
        std::string to;
        std::string message;
    };
    // A bar stays four beats however many slots it holds, so extra slots bring notes closer
    // together; at tempo 100 a beat is 0.6 s, and 0.150 s a quarter of it. Two bars of pre are 8
    // beats, no longer than turn 8. Turn 11 stays below the 12 beats of the unchanged pre, so the
    // verse's rule is the one that answers.
    const std::vector<Case> cases{
        {"tempo 100", "tempo 100 fast", "x.score:1: 'tempo' takes 1 value(s)"},
        {"harmony pad", "harmony nothing", "x.score:20: no pattern is called 'nothing'"},
        {"| . . . . | C6", "| C6", "x.score:22: the right part holds 3 bars"},
        {"E4 - . .", "E4 - G4 .", "x.score:21: a held note needs a rest before the next note (bar 3)"},
        {"E4 - . .", "E4 - . . . . . . . . . . . . . . . . . .", "x.score:21: a held note lasts 0.4"},
        {"C6 . . . |", ". . . . . . . C6 |", "x.score:22: the right note ends too near the end"},
        {"| . . G5 . |", "| . . . . . . . . . . . . . . . . G5 A5 . . |", "a hand needs at least 0.150 s"},
        {"| C | F G |", "| C | F H |", "x.score:19: unknown chord 'H'"},
        {"background #102030", "background 102030", "a colour is written #rrggbb"},
        {"demo v", "demo w", "no verse is called 'w'"},
        {"pre intro 3", "pre intro 2", "has to be longer than one turn of its staves"},
        {"turn 8", "turn 11", "a verse has to last longer than"},
        {"  palette p\nend", "end", "needs a palette that is defined"},
    };
    for (const Case& c : cases)
    {
        const std::string error = ErrorOf(Replaced(c.from, c.to));
        EXPECT_NE(error.find(c.message), std::string::npos)
            << c.from << " -> " << c.to << ": got '" << error << "'";
    }
}

TEST(ScoreParser, ReadsNotesChordsAndDrums)
{
    EXPECT_EQ(MusicNotation::ParsePitch("C4"), 60);
    EXPECT_EQ(MusicNotation::ParsePitch("C#4"), 61);
    EXPECT_EQ(MusicNotation::ParsePitch("Cb4"), 59);
    // Octave -1 starts at 0, so its A is 9. C10 would be 132, above MIDI's highest note, 127.
    EXPECT_EQ(MusicNotation::ParsePitch("A-1"), 9);
    EXPECT_EQ(MusicNotation::ParsePitch("H4"), std::nullopt);
    EXPECT_EQ(MusicNotation::ParsePitch("C10"), std::nullopt);
    const auto chord = MusicNotation::ParseChord("F#m7/A");
    ASSERT_TRUE(chord);
    EXPECT_EQ(chord->root, 6);
    EXPECT_EQ(chord->bass, 9);
    // Semitones above the root F#, not above the bass A.
    EXPECT_EQ(chord->intervals, (std::vector<int>{0, 3, 7, 10}));
    EXPECT_EQ(MusicNotation::ParseChord("Cmaj13"), std::nullopt);
    EXPECT_EQ(MusicNotation::ParseDrum("snare"), 38);
    EXPECT_EQ(MusicNotation::ParseDrum("gong"), std::nullopt);
}

TEST(Catalogue, RefusesBrokenTables)
{
    const std::string header = "0 tutorial 68269EFC-B8C5-4095-8D4B-1F76B9508078 basic tutorial 0 0 0\n";
    // In the case of two rows the first requirement rises from 2 to 3 while the second falls from
    // 1 to 0: a rise in one does not make up for a fall in another.
    const std::vector<std::pair<std::string, std::string>> cases{
        {"1 normal 68269efc-b8c5-4095-8d4b-1f76b9508078 basic a 1 0 0\n", "upper-case GUID"},
        {"1 normal 3C54EDB1-D98E-4539-9673-7E87B3186722 basic tutorial 1 0 0\n", "are its own"},
        {"1 normal 68269EFC-B8C5-4095-8D4B-1F76B9508078 basic a 1 0 0\n", "are its own"},
        {"1 normal 3C54EDB1-D98E-4539-9673-7E87B3186722 basic a 2 1 0\n"
         "2 normal 00285F5D-B2DC-4CA1-96D8-C7586CD4CEC0 basic b 3 0 0\n",
         "x.txt:3: a level requires at least what the level before it requires"},
        {"1 legacy 3C54EDB1-D98E-4539-9673-7E87B3186722 basic a 1 0 0\n", "'normal' or 'tutorial'"},
        {"1 normal 3C54EDB1-D98E-4539-9673-7E87B3186722 basic Big 1 0 0\n", "lower-case"},
    };
    for (const auto& [lines, message] : cases)
    {
        try
        {
            Catalogue::Parse(header + lines, "x.txt");
            ADD_FAILURE() << lines << " was accepted";
        }
        catch (const ScoreError& error)
        {
            EXPECT_NE(std::string(error.what()).find(message), std::string::npos) << error.what();
        }
    }
    // This row differs from the header only in its first requirement, 1 instead of 0. The header
    // alone is accepted below, so that number is what gets it refused.
    EXPECT_THROW(
        Catalogue::Parse("0 tutorial 68269EFC-B8C5-4095-8D4B-1F76B9508078 basic tutorial 1 0 0\n", "x.txt"),
        ScoreError);
    EXPECT_EQ(Catalogue::Parse(header, "x.txt").Entries().size(), 1u);
}

} // namespace Korvale::Tavrine::Tools::LevelGen::Tests
