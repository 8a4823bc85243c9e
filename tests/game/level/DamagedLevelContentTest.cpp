// Damaged level content, one kind of damage per row, laid over a copy of the fixture level: every row
// ends in a clean refusal when the level (or its specification) loads, naming the damaged file and,
// where there is one, the field or the note, never in a crash, a hang or a failure found in play.

#include "engine/core/MainThreadQueue.h"
#include "engine/resources/ResourceManager.h"
#include "game/level/LevelAssetLoader.h"
#include "game/level/LevelDefinition.h"
#include "game/level/LevelSpecification.h"
#include "game/level/LevelValidationException.h"
#include "support/CapturingLogSink.h"
#include "support/TemporaryDirectory.h"

#include <filesystem>
#include <fstream>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sstream>
#include <string>

namespace Korvale::Tavrine::Game::Level
{
namespace
{

using testing::AllOf;
using testing::HasSubstr;

constexpr const char* FIXTURE = "Levels/basic/fixture/";
constexpr const char* DEFINITION = "easy/fixture.level.json";
constexpr const char* FIRST_SECTION = "sections/first.section.json";
constexpr const char* VERSE_A = "verses/a.verse.json";
constexpr const char* SPECIFICATION = "fixture_spec.specification.json";

// Deep enough to overflow the stack of a recursive parse or copy several times over.
const std::string DEEP = std::string(150000, '[') + std::string(150000, ']');

struct Damage
{
    const char* name;
    // The fixture's file, under the fixture's folder.
    const char* file;
    // The first occurrence of `find` in the file becomes `replacement`; an empty `find` replaces the
    // whole file.
    std::string find;
    std::string replacement;
    // What the refusal names besides the file.
    std::string detail;
    bool specification = false;
};

void PrintTo(const Damage& damage, std::ostream* os)
{
    *os << damage.name;
}

class DamagedLevelContentTest : public testing::TestWithParam<Damage>
{
protected:
    DamagedLevelContentTest()
        : resources(content.Path(), mainThread, log)
    {
        std::filesystem::copy(std::filesystem::path(TAVRINE_TEST_FIXTURES_DIR) / "levels", content.Path(),
                              std::filesystem::copy_options::recursive);
        LevelAssetLoader::RegisterAssetTypes(resources);
    }

    void Apply(const Damage& damage) const
    {
        const auto path = content.Path() / FIXTURE / damage.file;
        std::string text;
        if (!damage.find.empty())
        {
            std::ifstream in(path, std::ios::binary);
            std::ostringstream read;
            read << in.rdbuf();
            text = read.str();
            const auto at = text.find(damage.find);
            ASSERT_NE(at, std::string::npos) << damage.find;
            text.replace(at, damage.find.size(), damage.replacement);
        }
        else
        {
            text = damage.replacement;
        }
        std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
    }

    // The message of the refusal, or "(accepted)".
    std::string Refusal(bool specification)
    {
        const LevelAssetLoader loader(resources);
        try
        {
            if (specification)
            {
                loader.LoadSpecification(std::string(FIXTURE) + "fixture_spec")->Validate();
            }
            else
            {
                loader.LoadDefinition(std::string(FIXTURE) + "easy/fixture")->Validate();
            }
        }
        catch (const LevelValidationException& failure)
        {
            return failure.what();
        }
        return "(accepted)";
    }

    Korvale::Testing::TemporaryDirectory content;
    Korvale::Testing::CapturingLogSink log;
    Engine::MainThreadQueue mainThread;
    Engine::ResourceManager resources;
};

TEST_F(DamagedLevelContentTest, TheUndamagedCopyLoads)
{
    EXPECT_EQ(Refusal(false), "(accepted)");
    EXPECT_EQ(Refusal(true), "(accepted)");
}

TEST_P(DamagedLevelContentTest, IsRefusedWhenTheLevelLoadsNamingTheFile)
{
    Apply(GetParam());
    EXPECT_THAT(Refusal(GetParam().specification),
                AllOf(HasSubstr(std::string(FIXTURE) + GetParam().file), HasSubstr(GetParam().detail)));
}

const std::string DEEPER_THAN_ALLOWED = "the file nests arrays and objects deeper than 256 levels";

INSTANTIATE_TEST_SUITE_P(
    Kinds, DamagedLevelContentTest,
    testing::Values(
        Damage{"DeepDefinition", DEFINITION, "", DEEP, DEEPER_THAN_ALLOWED},
        Damage{"DeepSection", FIRST_SECTION, "", "{\"verses\": " + DEEP + "}", DEEPER_THAN_ALLOWED},
        Damage{"DeepVerse", VERSE_A, "", DEEP, DEEPER_THAN_ALLOWED},
        Damage{"DeepSpecification", SPECIFICATION, "", DEEP, DEEPER_THAN_ALLOWED, true},
        // Just past the limit, closed and otherwise valid: the depth alone refuses it.
        Damage{"DeepButWellFormedVerse", VERSE_A, "\"backTrackResource\"",
               "\"x\": " + std::string(257, '[') + std::string(257, ']') + ", \"backTrackResource\"",
               DEEPER_THAN_ALLOWED},
        Damage{"WrongType", VERSE_A, "\"bpm\": 120", "\"bpm\": \"fast\"",
               "leftStaffData.bpm: expected a number, found a string"},
        Damage{"NumberBeyondADouble", VERSE_A, "\"bpm\": 120", "\"bpm\": 1e400",
               "the file is not valid JSON: number overflow"},
        Damage{"FloatOverflow", VERSE_A, "\"bpm\": 120", "\"bpm\": 1e300",
               "leftStaffData.bpm: expected a number within the range of a float"},
        Damage{"NegativeNote", VERSE_A, "{\"position\": 0}", "{\"position\": -1}",
               "leftStaffData: Staff note 0 has position -1, outside 0"},
        Damage{"NegativeDuration", VERSE_A, "\"duration\": 1", "\"duration\": -1",
               "leftStaffData: Staff note 1 lasts -1 beats"},
        // A long note held over the next note's start would take a second note from the staff's pool.
        Damage{"LongNoteOverlapsTheNext", VERSE_A, "\"duration\": 1", "\"duration\": 2.5",
               "leftStaffData: Staff note 2 starts at beat 4, not after note 1 ends at beat 4.5"},
        Damage{"NotesOutOfOrder", VERSE_A,
               "{\"position\": 1, \"invertedDirection\": true}, {\"position\": 5}",
               "{\"position\": 5}, {\"position\": 1}", "rightStaffData: Staff note 1 starts at beat 1"},
        Damage{"NegativeTimeShift", "verses/b.verse.json", "\"timeShift\": 0.2", "\"timeShift\": -0.2",
               "Level verse time shift cannot be negative."},
        Damage{"TempoBeyondAnyLevel", VERSE_A, "\"bpm\": 120", "\"bpm\": 100000",
               "Staff BPM has to be <= 1000."},
        Damage{"TempoTooSlow", VERSE_A, "\"bpm\": 120", "\"bpm\": 5",
               "leftStaffData: Staff BPM has to be >= 10."},
        Damage{"MissingReference", FIRST_SECTION, "Levels/basic/fixture/verses/b",
               "Levels/basic/fixture/verses/gone",
               "there is no level verse 'Levels/basic/fixture/verses/gone'"},
        Damage{"MissingPostTrack", DEFINITION, "\"Levels/basic/fixture/audio/post\"", "\"\"",
               "Level post track cannot be null or empty."},
        Damage{"UnknownNoteField", VERSE_A, "\"isBrief\"", "\"isBreif\"", "isBreif: unknown field"},
        Damage{"SectionFailsItsChecks", FIRST_SECTION, "\"diamondsPulsePeriod\": 2",
               "\"diamondsPulsePeriod\": 0", "Section prizes config - invalid diamonds pulse period."},
        Damage{"BrokenSpecification", SPECIFICATION, "\"pulsePeriod\": 0.5", "\"pulsePeriod\": 0",
               "Level specification audio pulse period has to be > zero threshold.", true},
        Damage{"SpecificationOfTheWrongType", SPECIFICATION, "\"starsCount\": 3", "\"starsCount\": [3]",
               "requirements.starsCount: expected a whole number", true}),
    [](const testing::TestParamInfo<Damage>& info) { return std::string(info.param.name); });

} // namespace
} // namespace Korvale::Tavrine::Game::Level
