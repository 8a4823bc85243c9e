/*
 * Exercises the validator's rules on a small level kept in memory, with clips that are nothing but
 * lengths and types. The fixture starts from a level that passes, a case makes one change to its
 * clips, notes or timing, and FailureOf then registers the clips, initialises the validator and
 * turns a thrown LevelValidationException into its text. Comparing the whole text checks the rule,
 * the section, verse and note indexes and the track named in one go. Two further tests stand apart
 * from the fixture: one repeats a verse within a section, the other covers wrong calls and
 * arguments.
 */
#include "game/level/LevelValidator.h"

#include "game/level/LevelDefinition.h"
#include "game/level/LevelSection.h"
#include "game/level/LevelValidationException.h"
#include "game/level/LevelVerse.h"
#include "tests/game/level/LevelAudioScene.h"

#include <functional>
#include <gtest/gtest.h>
#include <map>

namespace Korvale::Tavrine::Game::Level
{
namespace
{

using Level::AudioTrackType;
using Library::Utils::ArgumentNullException;
using Library::Utils::ArgumentOutOfRangeException;
using Library::Utils::InvalidOperationException;
using Note = StaffData::Note;

// Common prefix of the resource paths used here. The expected messages spell the full path out, so
// a change to this prefix has to be made in them too.
const std::string AUDIO = "Levels/basic/fixture/audio/";

// Positions are in beats from the start of the verse. A duration of 0 is what makes the note
// short; the cases below show that 0.25 is refused and that 0.5 already counts as a long note.
Note Short(double position)
{
    return Note{position, 0.0F, false, false};
}

// The duration is in beats as well, so Long(1, 1.0F) covers beats 1 to 2.
Note Long(double position, float duration)
{
    return Note{position, duration, false, false};
}

// Builds one hand's staff. The track is given without its prefix, which is added here, and the
// notes are taken by value so that they can be moved in.
StaffData Staff(float bpm, int beatsPerCycle, std::vector<Note> notes, std::string track)
{
    StaffData staff;
    staff.bpm = bpm;
    staff.beatsPerCycle = beatsPerCycle;
    staff.notes = std::move(notes);
    staff.audioTrackResource = AUDIO + track;
    return staff;
}

// Makes a verse whose three tracks are named after it: "a" gives a_back, a_left and a_right, and
// clips have to be registered under those names. With the defaults a turn takes 8 beats at 2 beats
// a second, which is 4 s, and the last notes end at beat 5, 2.5 s into the verse.
std::shared_ptr<LevelVerse> Verse(const std::string& name, float bpm = 120.0F, int beatsPerCycle = 8)
{
    auto verse = std::make_shared<LevelVerse>();
    verse->backTrackResource = AUDIO + name + "_back";
    verse->leftStaffData = Staff(bpm, beatsPerCycle, {Short(0), Short(2), Long(4, 1.0F)}, name + "_left");
    verse->rightStaffData = Staff(bpm, beatsPerCycle, {Short(1), Short(5)}, name + "_right");
    return verse;
}

// The section shares its verses instead of copying them, so one verse can stand at several places
// and a change made through another pointer to it is seen in the level.
std::shared_ptr<LevelSection> Section(const std::string& pre,
                                      std::vector<std::shared_ptr<const LevelVerse>> verses)
{
    auto section = std::make_shared<LevelSection>();
    section->preTrackResource = AUDIO + pre;
    section->verses = std::move(verses);
    return section;
}

// A level of two sections of one verse each at 120 bpm (2 beats a second) with 8 beats a turn, every
// track comfortably long, and the clips it plays, by their logical lengths. With the timing's
// appearance ratio of 0.5 the staves appear 2 s ahead; with its disappearance ratio of 0.25 they
// take 1 s to go; a note can be matched for 0.2 s.
class LevelValidatorTest : public testing::Test
{
public:
    LevelValidatorTest()
    {
        // The members declared further down are already initialised when this body runs. The
        // fixture keeps its own non-const pointers to both verses, which lets a case edit notes
        // after the level has taken them.
        level->levelSections = {Section("pre0", {verseA}), Section("pre1", {verseB})};
        level->postTrackResource = AUDIO + "post";
    }

    // The message of the section's check, empty when the section passes.
    std::string FailureOf(int sectionIndex)
    {
        // Clips are registered only now and not in the constructor, so the lengths a case has
        // changed are the ones the validator sees.
        for (const auto& [name, clip] : clips)
        {
            scene.AddClip(AUDIO + name, clip.first, clip.second);
        }
        // PassesALevelWhoseAudioFits calls this method twice on one fixture, so the validator has
        // to accept being initialised again, over clips that were registered before.
        scene.Validator().Initialize(&scene.Clips(), level);
        try
        {
            scene.Validator().Validate(sectionIndex);
        }
        catch (const LevelValidationException& failure)
        {
            // Only the level's own exception becomes text. Another type passes through and fails
            // the test, so a refused argument can't be mistaken for a broken rule.
            return failure.what();
        }
        return {};
    }

    Testing::LevelAudioScene scene;
    std::shared_ptr<LevelVerse> verseA = Verse("a");
    std::shared_ptr<LevelVerse> verseB = Verse("b");
    std::shared_ptr<LevelDefinition> level = std::make_shared<LevelDefinition>();
    // Logical length in seconds and track type, keyed by the name without its prefix. Cases write
    // through operator[], so a misspelt name would quietly add an entry of length 0 that the level
    // doesn't use, and leave the intended clip as it was.
    std::map<std::string, std::pair<double, AudioTrackType>> clips = {
        {"pre0", {3.0, AudioTrackType::Back}},     {"pre1", {3.0, AudioTrackType::Back}},
        {"post", {2.0, AudioTrackType::Back}},     {"a_back", {8.0, AudioTrackType::Back}},
        {"a_left", {8.0, AudioTrackType::Left}},   {"a_right", {8.0, AudioTrackType::Right}},
        {"b_back", {8.0, AudioTrackType::Back}},   {"b_left", {8.0, AudioTrackType::Left}},
        {"b_right", {8.0, AudioTrackType::Right}},
    };
};

// The baseline for the cases below: as the unchanged level passes in both sections, a failure
// there comes from the case's one change. For verse a, the next staves appear at 8 − 2 = 6 s, well
// after the previous ones have gone at 1 s.
TEST_F(LevelValidatorTest, PassesALevelWhoseAudioFits)
{
    EXPECT_EQ(FailureOf(0), "");
    EXPECT_EQ(FailureOf(1), "");
}

struct ValidationCase
{
    // Becomes the last part of the test's name, so it must be unique in the suite and hold letters
    // and digits only, as GoogleTest requires.
    const char* name;
    // Applied to the fixture before the clips are registered and the validator is initialised.
    std::function<void(LevelValidatorTest&)> change;
    int sectionIndex;
    // The complete expected message, or "" when the section has to pass in spite of the change.
    const char* message;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// ValidationCase. Without it a failing case would be printed as the raw bytes of the struct.
void PrintTo(const ValidationCase& validationCase, std::ostream* os)
{
    *os << validationCase.name;
}

// The fixture already derives from testing::Test, so the parameter comes in through
// WithParamInterface; TestWithParam would bring in a second Test base.
class LevelValidatorCaseTest : public LevelValidatorTest, public testing::WithParamInterface<ValidationCase>
{
};

TEST_P(LevelValidatorCaseTest, ChecksTheSection)
{
    // The change has to come first, since FailureOf hands the clips and the level over to the
    // validator.
    GetParam().change(*this);
    EXPECT_EQ(FailureOf(GetParam().sectionIndex), GetParam().message);
}

// A reference into the level's first verse, so edits act on the level itself. The verse starts
// with notes 0 to 2 on this hand, which is why a note that a case appends is reported as note 3.
std::vector<Note>& LeftNotes(LevelValidatorTest& test)
{
    return test.verseA->leftStaffData->notes;
}

// Many cases sit exactly on a limit and show that reaching it already fails: a pre track of 2 s
// against staves that appear 2 s ahead, or a post track of 1 s against staves that take 1 s to go.
// Verse −1 in a message means the section's pre track. Checking section 0 also covers the pre
// track of section 1, while the post track is checked with the last section only.
INSTANTIATE_TEST_SUITE_P(
    Rules, LevelValidatorCaseTest,
    testing::Values(
        // The first verse's staves would have to appear as the pre track starts.
        ValidationCase{"PreTrackOnlyTheAppearanceLong", [](auto& test) { test.clips["pre0"].first = 2.0; }, 0,
                       "Insufficient track length (section: 0, verse: -1): the pre track "
                       "'Levels/basic/fixture/audio/pre0' lasts 2.000 s."},
        // A clip that did not load, or holds nothing, has no length.
        ValidationCase{"PreTrackMissing", [](auto& test) { test.clips["pre0"].first = 0.0; }, 0,
                       "Insufficient track length (section: 0, verse: -1): the pre track "
                       "'Levels/basic/fixture/audio/pre0' is missing or "
                       "empty."},
        ValidationCase{"NextSectionsPreTrackIsCheckedAhead",
                       [](auto& test) { test.clips["pre1"].first = 2.0; }, 0,
                       "Insufficient track length (section: 1, verse: -1): the pre track "
                       "'Levels/basic/fixture/audio/pre1' lasts 2.000 s."},
        ValidationCase{"PostTrackOnlyAsLongAsTheLastStavesTakeToGo",
                       [](auto& test) { test.clips["post"].first = 1.0; }, 1,
                       "Insufficient post track length: the post track 'Levels/basic/fixture/audio/post' "
                       "lasts 1.000 s."},
        ValidationCase{"PostTrackIsTheLastSectionsOnly", [](auto& test) { test.clips["post"].first = 1.0; },
                       0, ""},
        // The next staves would appear 1 s into the verse, just as the verse's own previous staves go.
        ValidationCase{"BackTrackTooShortForTheNextStaves",
                       [](auto& test) { test.clips["a_back"].first = 3.0; }, 0,
                       "Insufficient track length (section: 0, verse: 0): the back track "
                       "'Levels/basic/fixture/audio/a_back' lasts 3.000 s."},
        ValidationCase{"NegativeNotePosition", [](auto& test) { LeftNotes(test)[0].position = -0.5; }, 0,
                       "Invalid note position, staff: Left (note 0 of section 0, verse 0)."},
        ValidationCase{"NoteStartsWhereThePreviousEnds",
                       [](auto& test) {
                           // The first note ends at 1 + 1 = 2 beats, exactly where the second
                           // starts. Touching is refused just as overlapping is, and the later
                           // note is the one reported.
                           test.verseA->rightStaffData->notes = {Long(1, 1.0F), Short(2)};
                       },
                       0, "Invalid note position, staff: Right (note 1 of section 0, verse 0)."},
        ValidationCase{"TwoShortNotesAtOneBeat",
                       [](auto& test) {
                           // With no duration the first note ends where it starts, so an equal
                           // position leaves no gap either.
                           test.verseA->rightStaffData->notes = {Short(1), Short(1)};
                       },
                       0, "Invalid note position, staff: Right (note 1 of section 0, verse 0)."},
        ValidationCase{"ShortNoteWithADuration", [](auto& test) { LeftNotes(test)[1].duration = 0.25F; }, 0,
                       "Invalid short note duration, staff: Left (note 1 of section 0, verse 0)."},
        ValidationCase{"HalfABeatIsALongNote", [](auto& test) { LeftNotes(test)[1].duration = 0.5F; }, 0, ""},
        // The right note at beat 5 lies 2.5 s into a hand track of 2 s.
        ValidationCase{"NoteBeyondItsHandsTrack", [](auto& test) { test.clips["a_right"].first = 2.0; }, 0,
                       "Invalid note track position, staff: Right (note 1 of section 0, verse 0; the hand's "
                       "track 'Levels/basic/fixture/audio/a_right' lasts 2.000 s)."},
        ValidationCase{"NoteBeyondTheBackTrack",
                       [](auto& test)
                       {
                           // The left track is made longer than the back track. Otherwise the note
                           // would lie beyond both, and the message could name the hand's track
                           // instead.
                           test.clips["a_left"].first = 10.0;
                           // Beat 16.5 is 16.5 / 2 = 8.25 s: inside the hand's 10 s, past the back
                           // track's 8 s.
                           LeftNotes(test).push_back(Short(16.5));
                       },
                       0,
                       "Invalid note track position, staff: Left (note 3 of section 0, verse 0; the back "
                       "track 'Levels/basic/fixture/audio/a_back' lasts 8.000 s)."},
        // The safe end is 2 × (8 − 0.2 / 2) = 15.8 beats, less the 0.001 that stands for zero.
        ValidationCase{"NoteEndingJustBeforeTheSafeEnd",
                       [](auto& test) { LeftNotes(test).push_back(Short(15.7995)); }, 0,
                       "Note exceeds track safe end, staff: Left (note 3 of section 0, verse 0; the back "
                       "track 'Levels/basic/fixture/audio/a_back' lasts 8.000 s)."},
        ValidationCase{"LongNoteEndingJustBeforeTheSafeEnd",
                       [](auto& test) { LeftNotes(test).push_back(Long(14, 1.7995F)); }, 0,
                       "Note exceeds track safe end, staff: Left (note 3 of section 0, verse 0; the back "
                       "track 'Levels/basic/fixture/audio/a_back' lasts 8.000 s)."},
        ValidationCase{"NoteEndingWellBeforeTheSafeEnd",
                       [](auto& test) { LeftNotes(test).push_back(Short(15.798)); }, 0, ""},
        ValidationCase{"WiderFocusWindowMovesTheSafeEnd",
                       [](auto& test)
                       {
                           // The safe end moves to 2 × (8 − 1 / 2) = 15 beats. The note at 15.5
                           // would pass with the usual 0.2 s, whose safe end is 15.8, and at 7.75
                           // s it still lies inside both tracks, so only the window can refuse it.
                           test.scene.Timing().noteFocusTimeSpan = 1.0F;
                           LeftNotes(test).push_back(Short(15.5));
                       },
                       0,
                       "Note exceeds track safe end, staff: Left (note 3 of section 0, verse 0; the back "
                       "track 'Levels/basic/fixture/audio/a_back' lasts 8.000 s)."}),
    [](const testing::TestParamInfo<ValidationCase>& info) { return std::string(info.param.name); });

// A verse played twice in a section is followed and preceded by other staves at each place, so its
// timing is checked at every place it stands.
class RepeatedVerseTest : public testing::TestWithParam<std::pair<double, const char*>>
{
};

TEST_P(RepeatedVerseTest, ChecksTheVersesTimingWhereverItStands)
{
    Testing::LevelAudioScene scene;
    // With these ratios the staves appear a tenth of their turn ahead and take half a turn to go:
    // 0.25 s and 1.25 s for x, 0.8 s and 4 s for y.
    scene.Timing().appearanceRatio = 0.1F;
    scene.Timing().disappearanceRatio = 0.5F;
    // x turns in 2.5 s, y in 8 s. At place 0, x is followed by y (appearing 0.8 s ahead) after x has
    // gone (1.25 s); at place 2, by x (0.25 s ahead) after y has gone (4 s).
    auto x = Verse("x", 120.0F, 5);
    auto y = Verse("y", 60.0F, 8);
    y->leftStaffData->notes = {Short(0)};
    y->rightStaffData->notes = {Short(1)};
    auto level = std::make_shared<LevelDefinition>();
    // The same verse object stands at places 0 and 2, so its clips are shared and only its
    // neighbours differ.
    level->levelSections = {Section("pre", {x, y, x})};
    level->postTrackResource = AUDIO + "post";
    scene.AddClip(AUDIO + "pre", 3.0, AudioTrackType::Back);
    scene.AddClip(AUDIO + "post", 2.0, AudioTrackType::Back);
    // One length serves all three of x's clips. Even at 3 s its last notes, which end at beat 5,
    // stay below the safe end of 2 × (3 − 0.1) = 5.8 beats, so only the timing of the staves can
    // fail.
    const double xLength = GetParam().first;
    scene.AddClip(AUDIO + "x_back", xLength, AudioTrackType::Back);
    scene.AddClip(AUDIO + "x_left", xLength, AudioTrackType::Left);
    scene.AddClip(AUDIO + "x_right", xLength, AudioTrackType::Right);
    scene.AddClip(AUDIO + "y_back", 10.0, AudioTrackType::Back);
    scene.AddClip(AUDIO + "y_left", 10.0, AudioTrackType::Left);
    scene.AddClip(AUDIO + "y_right", 10.0, AudioTrackType::Right);
    scene.Validator().Initialize(&scene.Clips(), level);

    std::string failure;
    try
    {
        scene.Validator().Validate(0);
    }
    catch (const LevelValidationException& thrown)
    {
        failure = thrown.what();
    }
    EXPECT_EQ(failure, GetParam().second);
}

// At 3 s, place 0 passes because y appears at 3 − 0.8 = 2.2 s, after 1.25 s. Place 2 fails because
// the next staves would appear at 3 − 0.25 = 2.75 s, before y has gone at 4 s. At 5 s they appear
// at 4.75 s and both places pass.
INSTANTIATE_TEST_SUITE_P(
    Places, RepeatedVerseTest,
    testing::Values(std::make_pair(3.0, "Insufficient track length (section: 0, verse: 2): the back track "
                                        "'Levels/basic/fixture/audio/x_back' lasts 3.000 s."),
                    std::make_pair(5.0, "")));

TEST(LevelValidatorContractTest, RefusesMissingPartsAndSectionsOutsideTheLevel)
{
    Testing::LevelAudioScene scene;
    LevelValidator& validator = scene.Validator();
    auto level = std::make_shared<LevelDefinition>();
    level->levelSections = {Section("pre", {Verse("a")})};

    // Has to come before the first successful Initialize, as it checks the refusal of a validator
    // that has no level yet.
    EXPECT_THROW(validator.Validate(0), InvalidOperationException);
    // Written out as a try block instead of EXPECT_THROW because the name of the refused parameter
    // is checked too. ADD_FAILURE notes a missing exception and lets the rest of the test run.
    try
    {
        validator.Initialize(nullptr, level);
        ADD_FAILURE() << "initialised without an audio manager";
    }
    catch (const ArgumentNullException& failure)
    {
        EXPECT_EQ(failure.ParamName(), "audioManager");
    }
    try
    {
        validator.Initialize(&scene.Clips(), nullptr);
        ADD_FAILURE() << "initialised without a level";
    }
    catch (const ArgumentNullException& failure)
    {
        EXPECT_EQ(failure.ParamName(), "level");
    }

    // Succeeds although no clip was registered: tracks are examined by Validate, not here.
    validator.Initialize(&scene.Clips(), level);
    // The level has one section, so 0 is the only valid index and these two are its nearest
    // neighbours.
    for (const int index : {-1, 1})
    {
        try
        {
            validator.Validate(index);
            ADD_FAILURE() << "validated section " << index;
        }
        catch (const ArgumentOutOfRangeException& failure)
        {
            EXPECT_EQ(failure.ParamName(), "levelSectionIndex");
        }
    }

    // Without the planet's timing beside it there is nothing to check against.
    LevelValidator& alone =
        scene.Headless().Host().Scenes().ActiveScene()->CreateObject("Alone").AddComponent<LevelValidator>();
    // The arguments are the ones accepted above; what differs is the object, which carries no
    // other component that the test has added.
    EXPECT_THROW(alone.Initialize(&scene.Clips(), level), InvalidOperationException);
}

} // namespace
} // namespace Korvale::Tavrine::Game::Level
