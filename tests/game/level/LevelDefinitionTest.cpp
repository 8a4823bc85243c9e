/*
 * Builds a small valid level in memory and checks the structural validation, the timing
 * calculations and the small derived values of levels, sections, staffs and pulses. Fixture
 * supplies the level: two sections over two verses, one of which both sections share, all held by
 * shared pointers so that a test can change a part and the level sees it. The validation tests
 * spoil a new fixture, pass it through FailureOf and compare the message and the exception type.
 * The timing tests work from the beats and tempos set in Fixture, so changing those numbers
 * changes the expected seconds.
 */
#include "game/level/LevelDefinition.h"

#include "game/level/AudioVisualBaseConfig.h"
#include "game/level/LevelSection.h"
#include "game/level/LevelValidationException.h"
#include "game/level/LevelVerse.h"
#include "library/utils/Exceptions.h"

#include <functional>
#include <gtest/gtest.h>
#include <limits>

namespace Korvale::Tavrine::Game::Level
{
namespace
{

using Library::Utils::ArgumentOutOfRangeException;
using Library::Utils::IndexOutOfRangeException;
using Library::Utils::InvalidOperationException;

// Builds a staff whose notes have the given positions in beats, no duration and both flags off.
// Nothing is checked here, so a test can also build a staff that validation would refuse.
StaffData Staff(float bpm, int beatsPerCycle, std::vector<double> positions, const std::string& track)
{
    StaffData staff;
    staff.bpm = bpm;
    staff.beatsPerCycle = beatsPerCycle;
    for (double position : positions)
    {
        staff.notes.push_back({position, 0.0F, false, false});
    }
    staff.audioTrackResource = track;
    return staff;
}

// Names the back track after the verse; the side tracks are already in the staffs. The verse is
// returned as non-const so that tests can alter it later, although sections hold it as const.
std::shared_ptr<LevelVerse> Verse(const std::string& name, StaffData left, StaffData right)
{
    auto verse = std::make_shared<LevelVerse>();
    verse->backTrackResource = name + "_back";
    verse->leftStaffData = std::move(left);
    verse->rightStaffData = std::move(right);
    return verse;
}

// A level that passes every structural check, with the parts a check looks at left open to change.
struct Fixture
{
    // Beats per cycle divided by beats per second gives the length of a turn: a takes 8 / 2 = 4 s
    // on the left and 8 / 1 = 8 s on the right; b takes 6 / 1.5 = 4 s and 12 / 1.5 = 8 s. The note
    // counts, 2 and 1 in a and 1 and 3 in b, matter to the section tests.
    std::shared_ptr<LevelVerse> a = Verse("a", Staff(120, 8, {0, 2}, "a_left"), Staff(60, 8, {1}, "a_right"));
    std::shared_ptr<LevelVerse> b =
        Verse("b", Staff(90, 6, {0}, "b_left"), Staff(90, 12, {1, 2, 3}, "b_right"));
    // Both sections point at the same b, so a test that changes b changes it in both. The verses
    // have to be declared before the sections, and the sections before the level, because each
    // initializer reads the members above it.
    std::shared_ptr<LevelSection> first = MakeSection("pre0", {a, b});
    std::shared_ptr<LevelSection> second = MakeSection("pre1", {b});
    LevelDefinition level = MakeLevel();

    static std::shared_ptr<LevelSection> MakeSection(const std::string& pre,
                                                     std::vector<std::shared_ptr<const LevelVerse>> verses)
    {
        auto section = std::make_shared<LevelSection>();
        section->preTrackResource = pre;
        section->verses = std::move(verses);
        // The pulse period has to be above 0.1, so 1 passes.
        section->prizesConfig = LevelSection::PrizesConfig{1.0F};
        return section;
    }

    // Reads first and second and stores the pointers themselves, so a later change through either
    // member reaches the level's own sections.
    LevelDefinition MakeLevel() const
    {
        LevelDefinition definition;
        definition.levelSections = {first, second};
        definition.postTrackResource = "post";
        auto audioVisual = std::make_shared<AudioVisualBaseConfig>();
        audioVisual->audioVisualTemplate = "Visualizer";
        definition.audioVisConfig = audioVisual;
        definition.prizesConfig = LevelDefinition::PrizesConfig{0.2F, 10};
        // The clip names need only be non-empty here: structural validation passes with them
        // although no such clips exist.
        definition.audioConfig = LevelDefinition::AudioConfig{"l", "r", "w", "lo", "rg", "da", "dc"};
        definition.evaluationConfig = LevelDefinition::EvaluationConfig{};
        return definition;
    }

    // Gives the non-const verse a, which only the first section uses, so spoiling it leaves the
    // second section valid.
    LevelVerse& A() { return *a; }
};

// Tells which of the two exception types a check threw. The tempo and beats-per-cycle checks use
// InvalidOperationException; the other checks listed below use LevelValidationException.
enum class Kind
{
    LevelValidation,
    InvalidOperation,
};

struct ValidationCase
{
    const char* message;
    Kind kind;
    // Applied to a fresh fixture just before it is validated.
    std::function<void(Fixture&)> spoil;
};

// Returns the message of the first failure and reports its type through kind. On success kind is
// left as the caller set it, so it means something only when the message is not "(passed)".
std::string FailureOf(const LevelDefinition& level, Kind& kind)
{
    try
    {
        level.Validate();
    }
    catch (const LevelValidationException& failure)
    {
        kind = Kind::LevelValidation;
        return failure.what();
    }
    catch (const InvalidOperationException& failure)
    {
        kind = Kind::InvalidOperation;
        return failure.what();
    }
    return "(passed)";
}

TEST(LevelDefinitionTest, AWholeLevelPasses)
{
    Fixture fixture;
    EXPECT_NO_THROW(fixture.level.Validate());
}

// Each case spoils what its check looks at and also something that a later check looks at, so the
// case fails unless the checks run in their order.
TEST(LevelDefinitionTest, TheFirstFailingCheckWinsInTheirOrder)
{
    using K = Kind;
    // The cases that use this helper capture it by reference, so it has to be declared in the same
    // scope as the table and outlive it.
    const auto noAudio = [](Fixture& f)
    {
        f.level.audioConfig.reset();
    };
    // The rows follow the order of the checks: the level's own parts, then the first section and
    // its verses, then the second section. The first row clears both the sections and the post
    // track, and only the message about sections may come out. A new check belongs at its place in
    // this order.
    const ValidationCase cases[] = {
        {"Level sections cannot be null or empty.", K::LevelValidation,
         [](Fixture& f)
         {
             f.level.levelSections.clear();
             f.level.postTrackResource.clear();
         }},
        {"Level post track cannot be null or empty.", K::LevelValidation,
         [](Fixture& f)
         {
             f.level.postTrackResource.clear();
             f.level.audioVisConfig.reset();
         }},
        {"Audio visualizer config cannot be null.", K::LevelValidation,
         [](Fixture& f)
         {
             f.level.audioVisConfig.reset();
             f.level.prizesConfig.reset();
         }},
        {"Audio visualizer template cannot be null.", K::LevelValidation,
         [](Fixture& f)
         {
             // A newly made config has no template, so it gets past the null check and fails the
             // next one.
             f.level.audioVisConfig = std::make_shared<AudioVisualBaseConfig>();
             f.level.prizesConfig.reset();
         }},
        {"Prizes config cannot be null.", K::LevelValidation,
         [&](Fixture& f)
         {
             f.level.prizesConfig.reset();
             noAudio(f);
         }},
        {"Invalid prizes diamond emission probability config.", K::LevelValidation,
         [](Fixture& f)
         {
             // Both values are just past their upper limits of 0.5 and 999; the probability has to
             // be reported first.
             f.level.prizesConfig = LevelDefinition::PrizesConfig{0.51F, 1000};
         }},
        {"Invalid prizes diamond emission probability config.", K::LevelValidation,
         [](Fixture& f)
         {
             // Spoils the lower bound alone, since the row above already settles the order of the
             // two prize checks. The row with a count of -1 does the same for the other limit.
             f.level.prizesConfig->diamondEmissionProb = -0.01F;
         }},
        {"Invalid prizes diamond max emitted count.", K::LevelValidation,
         [&](Fixture& f)
         {
             f.level.prizesConfig->maxDiamondsEmitted = 1000;
             noAudio(f);
         }},
        {"Invalid prizes diamond max emitted count.", K::LevelValidation,
         [](Fixture& f)
         {
             f.level.prizesConfig->maxDiamondsEmitted = -1;
         }},
        {"Audio config cannot be null.", K::LevelValidation,
         [&](Fixture& f)
         {
             noAudio(f);
             f.level.evaluationConfig.reset();
         }},
        {"Audio config diamond appearance audio clip not set.", K::LevelValidation,
         [](Fixture& f)
         {
             // Leaves all the clips empty at once, so the diamond appearance clip has to be the
             // first one looked at. The rows after it clear two clips each, the expected one and
             // the next in line.
             f.level.audioConfig = LevelDefinition::AudioConfig{};
         }},
        {"Audio config diamond collect audio clip not set.", K::LevelValidation,
         [](Fixture& f)
         {
             f.level.audioConfig->diamondCollectAudioClip.clear();
             f.level.audioConfig->noteLeftFailClip.clear();
         }},
        {"Audio config note left fail audio clip not set.", K::LevelValidation,
         [](Fixture& f)
         {
             f.level.audioConfig->noteLeftFailClip.clear();
             f.level.audioConfig->noteRightFailClip.clear();
         }},
        {"Audio config note right fail audio clip not set.", K::LevelValidation,
         [](Fixture& f)
         {
             f.level.audioConfig->noteRightFailClip.clear();
             f.level.audioConfig->winBackClip.clear();
         }},
        {"Audio config win back audio clip not set.", K::LevelValidation,
         [](Fixture& f)
         {
             f.level.audioConfig->winBackClip.clear();
             f.level.audioConfig->lossBackClip.clear();
         }},
        {"Audio config loss back audio clip not set.", K::LevelValidation,
         [](Fixture& f)
         {
             f.level.audioConfig->lossBackClip.clear();
             f.level.audioConfig->rewardGainClip.clear();
         }},
        {"Audio config reward gain audio clip not set.", K::LevelValidation,
         [](Fixture& f)
         {
             f.level.audioConfig->rewardGainClip.clear();
             f.level.evaluationConfig.reset();
         }},
        {"Evaluation config cannot be null.", K::LevelValidation,
         [](Fixture& f)
         {
             f.level.evaluationConfig.reset();
             // Damages the first section as well, which shows that the level's own configs are
             // checked before any section.
             f.first->preTrackResource.clear();
         }},
        {"Level section pre track cannot be null or empty.", K::LevelValidation,
         [](Fixture& f)
         {
             f.first->preTrackResource.clear();
             f.first->verses.clear();
         }},
        {"Level verses cannot be null or empty.", K::LevelValidation,
         [](Fixture& f)
         {
             f.first->verses.clear();
             // Gives the level one moving layer that the section does not have, which would be the
             // next failure after the missing verses.
             f.level.movingLayersConfig.resize(1);
         }},
        {"Section moving layers config does not match level definition config.", K::LevelValidation,
         [](Fixture& f)
         {
             // Two layers against one is a mismatch, while the next row's one against none is
             // reported as not present. The particle effect added here would fail a later check.
             f.level.movingLayersConfig.resize(2);
             f.first->effectsConfig.movingLayersConfig.resize(1);
             f.level.particleEffects = {"Rain"};
         }},
        {"Section moving layers config not present.", K::LevelValidation,
         [](Fixture& f)
         {
             f.level.movingLayersConfig.resize(1);
             f.level.particleEffects = {"Rain"};
         }},
        {"Section particle effects config does not match level definition config.", K::LevelValidation,
         [](Fixture& f)
         {
             // The level lists no particle effects and the section has one, so an excess in the
             // section counts as a mismatch too. The decoration added below it has no colour and
             // would fail later.
             f.first->effectsConfig.particleEffectsConfig.resize(1);
             f.first->effectsConfig.backDecorationsConfig.resize(1);
         }},
        {"Section particle effects config not present.", K::LevelValidation,
         [](Fixture& f)
         {
             f.level.particleEffects = {"Rain"};
             f.first->effectsConfig.backDecorationsConfig.resize(1);
         }},
        {"Section background decoration config needs to have at least one color..", K::LevelValidation,
         [](Fixture& f)
         {
             f.first->effectsConfig.backDecorationsConfig.resize(2);
             // Only the first of the two decorations gets a colour, so the check has to look
             // beyond the first to find the fault.
             f.first->effectsConfig.backDecorationsConfig[0].colors = {Engine::Color{}};
             f.first->prizesConfig.reset();
         }},
        {"Section prizes config not present.", K::LevelValidation,
         [](Fixture& f)
         {
             f.first->prizesConfig.reset();
             f.A().backTrackResource.clear();
         }},
        {"Section prizes config - invalid diamonds pulse period.", K::LevelValidation,
         [](Fixture& f)
         {
             // Exactly 0.1 is refused: the limit is exclusive, and the boundary test passes with
             // 0.1001.
             f.first->prizesConfig->diamondsPulsePeriod = 0.1F;
             f.A().backTrackResource.clear();
         }},
        {"Level verse back track cannot be null or empty.", K::LevelValidation,
         [](Fixture& f)
         {
             f.A().backTrackResource.clear();
             f.A().leftStaffData.reset();
         }},
        {"Level verse left staff cannot be null.", K::LevelValidation,
         [](Fixture& f)
         {
             // With both staffs gone, the left one has to be reported.
             f.A().leftStaffData.reset();
             f.A().rightStaffData.reset();
         }},
        {"Level verse right staff cannot be null.", K::LevelValidation,
         [](Fixture& f)
         {
             f.A().rightStaffData.reset();
         }},
        {"Staff notes cannot be null or empty.", K::LevelValidation,
         [](Fixture& f)
         {
             f.A().leftStaffData->notes.clear();
             f.A().leftStaffData->bpm = 9;
         }},
        {"Staff BPM has to be >= 10.", K::InvalidOperation,
         [](Fixture& f)
         {
             // A tempo just under the limit, so a check that rounded to a whole number would
             // wrongly let it through. The four beats per cycle would fail the next check.
             f.A().leftStaffData->bpm = 9.99F;
             f.A().leftStaffData->beatsPerCycle = 4;
         }},
        {"Staff beats per cycle has to be >= 5", K::InvalidOperation,
         [](Fixture& f)
         {
             f.A().leftStaffData->beatsPerCycle = 4;
             f.A().leftStaffData->audioTrackResource.clear();
         }},
        {"Staff audio track cannot be null or empty.", K::LevelValidation,
         [](Fixture& f)
         {
             f.A().leftStaffData->audioTrackResource.clear();
             // Damages the right staff's first check together with the left staff's last one, so
             // the left staff has to be checked completely before the right one starts.
             f.A().rightStaffData->notes.clear();
         }},
        {"Staff notes cannot be null or empty.", K::LevelValidation,
         [](Fixture& f)
         {
             f.A().rightStaffData->notes.clear();
             // The same idea one level up: everything in the first section, verses included, is
             // checked before the second section.
             f.second->preTrackResource.clear();
         }},
        {"Level section pre track cannot be null or empty.", K::LevelValidation,
         [](Fixture& f)
         {
             f.second->preTrackResource.clear();
         }},
    };
    for (const auto& c : cases)
    {
        // A new fixture for each case keeps one case's damage out of the next.
        Fixture fixture;
        c.spoil(fixture);
        Kind kind{};
        EXPECT_EQ(FailureOf(fixture.level, kind), c.message);
        // The type is checked besides the text, because callers that catch only one of the two
        // exception types would miss the other.
        EXPECT_EQ(kind, c.kind) << c.message;
    }
}

TEST(LevelDefinitionTest, BoundaryValuesPass)
{
    // The last accepted values on the other side of the limits above: probabilities 0 and 0.5,
    // counts 0 and 999, a tempo of 10 and 5 beats per cycle are all valid.
    const std::function<void(Fixture&)> spoils[] = {
        [](Fixture& f) {
            f.level.prizesConfig = LevelDefinition::PrizesConfig{0.5F, 999};
        },
        [](Fixture& f) {
            f.level.prizesConfig = LevelDefinition::PrizesConfig{0.0F, 0};
        },
        [](Fixture& f)
        {
            f.A().leftStaffData->bpm = 10;
            f.A().leftStaffData->beatsPerCycle = 5;
        },
        [](Fixture& f) { f.first->prizesConfig->diamondsPulsePeriod = 0.1001F; },
        [](Fixture& f)
        {
            f.level.movingLayersConfig.resize(2);
            f.level.particleEffects = {"Rain"};
            // Both sections need entries matching the level's two layers and one effect; leaving
            // one section out would make validation fail there.
            for (const auto& section : {f.first, f.second})
            {
                section->effectsConfig.movingLayersConfig.resize(2);
                section->effectsConfig.particleEffectsConfig.resize(1);
            }
        },
    };
    for (const auto& spoil : spoils)
    {
        Fixture fixture;
        spoil(fixture);
        Kind kind{};
        EXPECT_EQ(FailureOf(fixture.level, kind), "(passed)");
    }
}

TEST(LevelDefinitionTest, NextAppearanceTimeLeavesAnAppearanceRatioOfTheFollowingVersesCycle)
{
    // The result is the given time less the longer of the two sides' waits, where a wait is the
    // ratio times the following verse's turn. With time 10 and ratio 0.5, verse a gives 10 -
    // max(2, 4) = 6. Verse index -1 stands for the section's pre part, before its first verse.
    Fixture fixture;
    const LevelDefinition& level = fixture.level;
    // After section 0's pre part comes verse a: left 120 bpm 8 beats (4 s a turn), right 60 bpm 8
    // beats (8 s); half a turn ahead is 2 s and 4 s: the later start wins.
    EXPECT_FLOAT_EQ(level.GetNextAppearanceTime(0, -1, 10.0F, 0.5F), 6.0F);
    // Verse b: half a turn is 2 s on the left (90 bpm, 6 beats) and 4 s on the right (12 beats).
    EXPECT_FLOAT_EQ(level.GetNextAppearanceTime(0, 0, 10.0F, 0.5F), 10.0F - 4.0F);
    // The last verse is followed by the section's verse 0 again.
    EXPECT_FLOAT_EQ(level.GetNextAppearanceTime(0, 1, 10.0F, 0.5F), 6.0F);
    // The second section holds only b, so b follows itself; the result of -3 is not clamped to
    // zero.
    EXPECT_FLOAT_EQ(level.GetNextAppearanceTime(1, 0, 1.0F, 0.5F), 1.0F - 4.0F) << "it can be negative";
    // Section index -1 is accepted with verse 0 and gives the largest float, a time that is never
    // reached.
    EXPECT_EQ(level.GetNextAppearanceTime(-1, 0, 10.0F, 0.5F), std::numeric_limits<float>::max());

    // Verse -1 is valid here, so the low verse error starts at -2. The second section has a single
    // verse, which puts {1, 1} out of range. Section -1 with any verse but 0 would be a bad pair,
    // and {-1, 1} is blamed on the section.
    const std::pair<std::pair<int, int>, const char*> outOfRange[] = {
        {{-2, 0}, "sectionIndex"}, {{2, 0}, "sectionIndex"}, {{-1, 1}, "sectionIndex"},
        {{0, -2}, "verseIndex"},   {{0, 2}, "verseIndex"},   {{1, 1}, "verseIndex"},
    };
    for (const auto& [indices, param] : outOfRange)
    {
        try
        {
            (void)level.GetNextAppearanceTime(indices.first, indices.second, 10.0F, 0.5F);
            // Reports a call that threw nothing and lets the loop go on to the remaining pairs.
            ADD_FAILURE() << indices.first << "," << indices.second;
        }
        catch (const ArgumentOutOfRangeException& failure)
        {
            EXPECT_EQ(failure.ParamName(), param) << indices.first << "," << indices.second;
        }
    }
}

TEST(LevelDefinitionTest, PreviousDisappearanceTimeWaitsForThePartBefore)
{
    Fixture fixture;
    const LevelDefinition& level = fixture.level;
    // Disappearing takes beatsPerCycle * ratio / bps: verse a 1 s (left) and 2 s (right); verse b
    // 1 s (left) and 2 s (right) with ratio 0.25.
    EXPECT_FLOAT_EQ(LevelDefinition::GetVerseDisapearanceTime(120.0F, 8, 0.25F), 1.0F);
    // The overload for a verse takes the slower side: a needs 1 s on the left and 8 * 0.25 / 1 = 2
    // s on the right.
    EXPECT_FLOAT_EQ(level.GetVerseDisapearanceTime(0, 0, 0.25F), 2.0F);
    // At 180 bpm the right side of b takes 12 * 0.25 / 3 = 1 s, the same as its left side. That
    // sets b apart from a, so the expectations below show which verse was used.
    fixture.b->rightStaffData->bpm = 180;
    EXPECT_FLOAT_EQ(level.GetVerseDisapearanceTime(0, 1, 0.25F), 1.0F);

    EXPECT_FLOAT_EQ(level.GetPreviousDisappearanceTime(0, 1, 0.25F), 2.0F) << "after verse a";
    // Before a section's first verse comes its last one, because the section repeats.
    EXPECT_FLOAT_EQ(level.GetPreviousDisappearanceTime(0, 0, 0.25F), 1.0F) << "after the last verse, b";
    fixture.b->rightStaffData->bpm = 90;
    // Now b takes 2 s again and a takes 8 * 0.25 / 0.5 = 4 s, so the two verses still give
    // different answers, this time with a as the slower.
    fixture.a->rightStaffData->bpm = 30;
    EXPECT_FLOAT_EQ(level.GetPreviousDisappearanceTime(1, 0, 0.25F), 2.0F) << "section 1's own last verse, b";
    // Replacing the list through the fixture's pointer changes the section inside the level, so
    // its last verse becomes a without rebuilding the level.
    fixture.second->verses = {fixture.b, fixture.a};
    EXPECT_FLOAT_EQ(level.GetPreviousDisappearanceTime(1, 0, 0.25F), 4.0F) << "its last verse is now a";
    EXPECT_FLOAT_EQ(level.GetPreviousDisappearanceTime(-1, 0, 0.25F), 4.0F) << "the last section's a and b";

    // Unlike the appearance time, verse -1 is out of range here, and {-1, 1} is blamed on the
    // verse rather than the section.
    const std::pair<std::pair<int, int>, const char*> outOfRange[] = {
        {{-2, 0}, "sectionIndex"}, {{2, 0}, "sectionIndex"}, {{-1, 1}, "verseIndex"},
        {{0, -1}, "verseIndex"},   {{0, 2}, "verseIndex"},
    };
    for (const auto& [indices, param] : outOfRange)
    {
        try
        {
            (void)level.GetPreviousDisappearanceTime(indices.first, indices.second, 0.25F);
            ADD_FAILURE() << indices.first << "," << indices.second;
        }
        catch (const ArgumentOutOfRangeException& failure)
        {
            EXPECT_EQ(failure.ParamName(), param) << indices.first << "," << indices.second;
        }
    }
}

TEST(LevelSectionTest, NextNoteFollowsTheSideThroughTheVerses)
{
    Fixture fixture;
    const LevelSection& section = *fixture.first;
    // A value no index can have, so a write to either output shows.
    int note = -7;
    int verse = -7;
    EXPECT_TRUE(section.GetNextNoteIndex(0, 0, true, note, verse));
    EXPECT_EQ(std::pair(note, verse), std::pair(1, 0));
    // Note 1 is the last one on the left of verse a, so the search moves on to note 0 of verse b.
    EXPECT_TRUE(section.GetNextNoteIndex(1, 0, true, note, verse));
    EXPECT_EQ(std::pair(note, verse), std::pair(0, 1));
    // The calls above have written to both outputs; setting them back lets the next check prove
    // that a false result leaves them untouched.
    note = -7;
    verse = -7;
    EXPECT_FALSE(section.GetNextNoteIndex(0, 1, true, note, verse));
    EXPECT_EQ(std::pair(note, verse), std::pair(-7, -7));
    // The right side of b has three notes, so note 2 follows note 1 in the same verse, whereas the
    // left side had already run out.
    EXPECT_TRUE(section.GetNextNoteIndex(1, 1, false, note, verse));
    EXPECT_EQ(std::pair(note, verse), std::pair(2, 1));

    // The left side of verse a has two notes, so note index 2 is one past the end. This
    // exception's whole message is the name of the bad argument.
    const std::pair<std::pair<int, int>, const char*> outOfRange[] = {
        {{0, -1}, "verseIndex"}, {{0, 2}, "verseIndex"}, {{-1, 0}, "noteIndex"}, {{2, 0}, "noteIndex"}};
    for (const auto& [indices, text] : outOfRange)
    {
        try
        {
            (void)section.GetNextNoteIndex(indices.first, indices.second, true, note, verse);
            ADD_FAILURE() << text;
        }
        catch (const IndexOutOfRangeException& failure)
        {
            EXPECT_STREQ(failure.what(), text);
        }
    }
}

TEST(LevelSectionTest, AVerseListedTwiceCountsItsNotesTwiceAndItsTracksOnce)
{
    Fixture fixture;
    fixture.first->verses = {fixture.a, fixture.b, fixture.a};
    // Verse a has 2 + 1 notes and b has 1 + 3, so the total is 10.
    EXPECT_EQ(fixture.first->NotesCount(), 3 + 4 + 3);
    // The list already holds a track of verse b. CollectTracks has to append to what it is given
    // and skip tracks already there, so b_left keeps its place at the front and is not added again
    // after b_back.
    std::vector<std::string_view> tracks{"b_left"};
    fixture.first->CollectTracks(tracks);
    EXPECT_EQ(tracks, (std::vector<std::string_view>{"b_left", "pre0", "a_back", "a_left", "a_right",
                                                     "b_back", "b_right"}));
}

TEST(StaffDataTest, ConvertsBeatsAndTellsLongNotes)
{
    const StaffData staff = Staff(120, 8, {0}, "t");
    // 120 bpm is 2 beats a second, so 4 beats last 2 s.
    EXPECT_FLOAT_EQ(staff.GetTimeFromBeats(4), 2.0F);
    // Half a beat is the shortest duration that counts as long: 0.5 does and 0.49 does not.
    const StaffData::Note half{3.0, 0.5F, false, false};
    const StaffData::Note almost{3.0, 0.49F, false, false};
    const StaffData::Note shortNote{3.25, 0.0F, false, false};
    EXPECT_TRUE(half.IsLong());
    EXPECT_FALSE(almost.IsLong());
    // These sums are exact in binary floating point, so they can be compared without a tolerance.
    EXPECT_EQ(half.PositionEnd(), 3.5);
    EXPECT_EQ(shortNote.PositionEnd(), 3.25);
}

TEST(LevelSectionTest, CollapsedAndGlowColoursAreDerivedFromTheConfiguredOnes)
{
    LevelSection::SideAppearanceConfig side;
    // The alpha values here are not all 1, so the checks show that a collapsed colour keeps the
    // three colour channels and sets alpha to 0 whatever it was.
    side.noteColor = {0.1F, 0.2F, 0.3F, 0.9F};
    side.noteOutlineColor = {0.4F, 0.5F, 0.6F, 1};
    side.powerNoteOutlineColor = {0.7F, 0.8F, 0.9F, 1};
    side.noteGlowColor = {1, 1, 0, 0.5F};
    EXPECT_EQ(side.NoteCollapsedColor(), (Engine::Color{0.1F, 0.2F, 0.3F, 0}));
    EXPECT_EQ(side.NoteOutlineCollapsedColor(), (Engine::Color{0.4F, 0.5F, 0.6F, 0}));
    EXPECT_EQ(side.PowerNoteOutlineCollapsedColor(), (Engine::Color{0.7F, 0.8F, 0.9F, 0}));
    EXPECT_EQ(side.NoteGlowCollapsedColor(), (Engine::Color{1, 1, 0, 0}));
    LevelSection::PrizesApearanceConfig prizes;
    prizes.diamondGlowColor = {1, 0, 1, 0.8F};
    // The starting glow has half the configured alpha, 0.8 / 2 = 0.4, with the other channels
    // unchanged.
    EXPECT_EQ(prizes.DiamondGlowStartColor(), (Engine::Color{1, 0, 1, 0.4F}));
}

TEST(PulseConfigTest, PulsesOnlyAboveTheZeroThreshold)
{
    // A default config has no pulse of any kind, so each effect below is switched on only by the
    // fields set for it.
    PulseConfig pulse;
    EXPECT_FALSE(pulse.IsLightIntensityPulsing());
    EXPECT_FALSE(pulse.IsLightDirectionPulsing());
    EXPECT_FALSE(pulse.IsLightColorPulsing());
    EXPECT_FALSE(pulse.IsAmbientLightColorPulsing());
    EXPECT_FALSE(pulse.IsCameraPulsing());

    pulse.lightInensityPulsePeriod = 2;
    // The threshold is exclusive: an amplitude of 0.001 still counts as zero, and 0.002 does not.
    pulse.lightIntensityPulse = 0.001F;
    EXPECT_FALSE(pulse.IsLightIntensityPulsing());
    pulse.lightIntensityPulse = 0.002F;
    EXPECT_TRUE(pulse.IsLightIntensityPulsing());

    pulse.lightRotationPulsePeriod = 2;
    EXPECT_FALSE(pulse.IsLightDirectionPulsing()) << "a tick needs an amplitude";
    pulse.lightRotationPulse.y = 5;
    EXPECT_TRUE(pulse.IsLightDirectionPulsing());
    // Takes the amplitude away again, so the change of type alone has to make the difference.
    pulse.lightRotationPulse.y = 0;
    pulse.lightRotationType = PulseConfig::LightRotationType::CounterClockwise;
    EXPECT_TRUE(pulse.IsLightDirectionPulsing()) << "a rotation needs only a period";

    // The camera needs both an amplitude and a period; the amplitude alone is not enough.
    pulse.cameraZPulse = 1;
    EXPECT_FALSE(pulse.IsCameraPulsing());
    pulse.cameraPulsePeriod = 0.01F;
    EXPECT_TRUE(pulse.IsCameraPulsing());
    // No colour amplitude is set: a period just above 0.001 is enough for the light colour to
    // pulse.
    pulse.lightColorPulsePeriod = 0.0011F;
    EXPECT_TRUE(pulse.IsLightColorPulsing());
}

} // namespace
} // namespace Korvale::Tavrine::Game::Level
