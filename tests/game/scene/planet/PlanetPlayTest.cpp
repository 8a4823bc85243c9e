// A level played from start to end on the headless engine: the fixture level "orbit" with its real
// clips' lengths on the offline audio device, the game audio manager and section loader, and the
// scripted player, as the game controller runs them.

#include "tests/game/scene/planet/PlanetRig.h"

#include <algorithm>
#include <gtest/gtest.h>

namespace Korvale::Tavrine::Game::Scene::Planet::Testing
{
namespace
{

using Level::PartCharacteristic;
using Kind = NoteRecord::Kind;

int Count(const std::vector<NoteRecord>& notes, Kind kind)
{
    return static_cast<int>(std::count_if(notes.begin(), notes.end(),
                                          [kind](const NoteRecord& note) { return note.kind == kind; }));
}

bool Contains(const std::vector<PartCharacteristic>& parts, PartCharacteristic part)
{
    return std::find(parts.begin(), parts.end(), part) != parts.end();
}

// Notes of one pass of each section: verses A (3 + 4) and B (3 + 3), then verse C (14 + 15).
constexpr int FIRST_SECTION_NOTES = 13;
constexpr int SECOND_SECTION_NOTES = 29;

TEST(PlanetPlay, TheScriptedPlayerFinishesEverySectionInItsFirstCycleAndWinsAfterThePostPart)
{
    PlanetRig rig;
    ASSERT_TRUE(rig.RunToFinish());

    ASSERT_FALSE(rig.failure.has_value()) << *rig.failure;
    EXPECT_EQ(rig.finishes, std::vector<bool>{true});
    const std::vector<PartCharacteristic> expectedParts{{0, -1, 0}, {0, 0, 0}, {0, 1, 0},
                                                        {1, -1, 0}, {1, 0, 0}, {-1, 0, 0}};
    EXPECT_EQ(rig.currentParts, expectedParts);
    // Both sections are finished during their last verse, when the next cycle was already scheduled:
    // its staves collapse without a sound and without a failure.
    EXPECT_EQ(rig.canceledParts, (std::vector<PartCharacteristic>{{0, 0, 1}, {1, 0, 1}}));
    EXPECT_EQ(Count(rig.notes, Kind::Matched), FIRST_SECTION_NOTES + SECOND_SECTION_NOTES);
    EXPECT_EQ(Count(rig.notes, Kind::Failed), 0);
    EXPECT_EQ(Count(rig.notes, Kind::BarFailed), 0);
    EXPECT_GT(Count(rig.notes, Kind::BarMatched), 0);
    EXPECT_EQ(rig.Timeline().ShortNotesFailedCount(), 0);
    EXPECT_EQ(rig.Timeline().LongNoteBarsFailedCount(), 0);
    EXPECT_EQ(rig.crust->sections, (std::vector<int>{0, 1, -1}));
    EXPECT_EQ(rig.crust->sectionGiven, (std::vector<bool>{true, true, false}));
    ASSERT_TRUE(rig.gizmoLeft->appearanceDelay.has_value());
    EXPECT_FLOAT_EQ(*rig.gizmoLeft->appearanceDelay, rig.Planet().FirstAppearanceTime() - 0.25F);
    EXPECT_EQ(rig.gizmoRight->disappearanceDelay, PlanetController::GIZMO_DISAPPEARANCE_DELAY);
    EXPECT_TRUE(rig.analytics.errors.empty());
    EXPECT_EQ(rig.Stats().Energy(), 1.0F);
}

TEST(PlanetPlay, ANoteMissedInACycleRepeatsTheCycleAndTheSectionFinishesInTheNext)
{
    RigOptions options;
    options.missRule = [](const PartCharacteristic& part, bool isLeft, int noteIndex)
    {
        return part == PartCharacteristic{0, 0, 0} && isLeft && noteIndex == 0;
    };
    PlanetRig rig(options);
    ASSERT_TRUE(rig.RunToFinish());

    ASSERT_FALSE(rig.failure.has_value()) << *rig.failure;
    EXPECT_EQ(rig.finishes, std::vector<bool>{true});
    const std::vector<PartCharacteristic> expectedParts{{0, -1, 0}, {0, 0, 0},  {0, 1, 0}, {0, 0, 1},
                                                        {0, 1, 1},  {1, -1, 0}, {1, 0, 0}, {-1, 0, 0}};
    EXPECT_EQ(rig.currentParts, expectedParts);
    ASSERT_EQ(Count(rig.notes, Kind::Failed), 1);
    const auto failed = std::find_if(rig.notes.begin(), rig.notes.end(),
                                     [](const NoteRecord& note) { return note.kind == Kind::Failed; });
    EXPECT_EQ(failed->part, (PartCharacteristic{0, 0, 0}));
    EXPECT_TRUE(failed->isLeft);
    EXPECT_EQ(failed->noteIndex, 0);
    EXPECT_EQ(Count(rig.notes, Kind::Matched), 2 * FIRST_SECTION_NOTES - 1 + SECOND_SECTION_NOTES);
    EXPECT_EQ(rig.Timeline().ShortNotesFailedCount(), 1);
    // The failure muted the left track and the next left match brought it back.
    EXPECT_EQ(rig.gizmoLeft->disabledCount, 1);
    EXPECT_EQ(rig.gizmoLeft->enabledCount, 1);
    EXPECT_EQ(rig.gizmoLeft->failsShown, 1);
    EXPECT_EQ(rig.gizmoRight->disabledCount, 0);
}

struct PerfectCase
{
    const char* name;
    bool isLeft;
    int noteIndex;
    Kind firstFailure;
};

class PerfectMode : public testing::TestWithParam<PerfectCase>
{
};

TEST_P(PerfectMode, TheFirstMissLosesTheLevelOnceAndNothingFinishesItAgain)
{
    RigOptions options;
    options.mode = General::GameMode::Perfect;
    const PerfectCase& missed = GetParam();
    // The player misses the same note in two cycles and plays it in the third.
    options.missRule = [missed](const PartCharacteristic& part, bool isLeft, int noteIndex)
    {
        return part.sectionIndex == 0 && part.verseIndex == 0 && part.cycleIndex < 2 &&
               isLeft == missed.isLeft && noteIndex == missed.noteIndex;
    };
    PlanetRig rig(options);
    ASSERT_TRUE(rig.RunToFinish());
    ASSERT_EQ(rig.finishes, std::vector<bool>{false});
    const auto first = std::find_if(rig.notes.begin(), rig.notes.end(),
                                    [](const NoteRecord& note)
                                    { return note.kind == Kind::Failed || note.kind == Kind::BarFailed; });
    ASSERT_NE(first, rig.notes.end());
    EXPECT_EQ(first->kind, missed.firstFailure);
    EXPECT_TRUE(rig.Planet().Finalized());

    // The planet keeps running here: the next cycle's failure raises nothing more, and once the game
    // has ended the next section's clips are not taken up, so the song does not go on to its end.
    ASSERT_TRUE(
        rig.RunUntil([&rig] { return rig.CurrentPart().characteristic == PartCharacteristic::Pre(1); }));
    rig.RunUntil([] { return false; }, 4.0);
    ASSERT_FALSE(rig.failure.has_value()) << *rig.failure;
    EXPECT_EQ(Count(rig.notes, Kind::Failed), 2);
    EXPECT_TRUE(Contains(rig.currentParts, {0, 0, 2}));
    EXPECT_EQ(rig.CurrentPart().characteristic, PartCharacteristic::Pre(1));
    EXPECT_EQ(rig.finishes, std::vector<bool>{false});
}

INSTANTIATE_TEST_SUITE_P(Misses, PerfectMode,
                         testing::Values(PerfectCase{"ShortNote", false, 1, Kind::Failed},
                                         PerfectCase{"LongNoteBar", true, 1, Kind::BarFailed}),
                         [](const testing::TestParamInfo<PerfectCase>& info) { return info.param.name; });

TEST(PlanetPlay, InSustainedModeANoteMatchedOnceIsMatchedByPowerInLaterCycles)
{
    RigOptions options;
    options.mode = General::GameMode::Sustained;
    // Cycle 0: everything but the first left note; cycle 1: only that note, the rest is left to power.
    options.missRule = [](const PartCharacteristic& part, bool isLeft, int noteIndex)
    {
        if (part.sectionIndex != 0)
        {
            return false;
        }
        const bool theNote = part.verseIndex == 0 && isLeft && noteIndex == 0;
        return part.cycleIndex == 0 ? theNote : !theNote;
    };
    PlanetRig rig(options);
    int touchesBeforeCycle1 = -1;
    ASSERT_TRUE(rig.RunUntil(
        [&]
        {
            if (touchesBeforeCycle1 < 0 && rig.CurrentPart().characteristic == PartCharacteristic{0, 0, 1})
            {
                touchesBeforeCycle1 = rig.Autoplay().TouchesCount();
            }
            return rig.CurrentPart().characteristic == PartCharacteristic::Pre(1);
        }));
    const int touchesInCycle1 = rig.Autoplay().TouchesCount() - touchesBeforeCycle1;
    ASSERT_TRUE(rig.RunToFinish());

    ASSERT_FALSE(rig.failure.has_value()) << *rig.failure;
    EXPECT_EQ(rig.finishes, std::vector<bool>{true});
    EXPECT_TRUE(Contains(rig.currentParts, {0, 1, 1}));
    EXPECT_FALSE(Contains(rig.currentParts, {0, 0, 2}));
    EXPECT_EQ(touchesInCycle1, 1);
    const int matchedInCycle1 = static_cast<int>(std::count_if(
        rig.notes.begin(), rig.notes.end(),
        [](const NoteRecord& note)
        { return note.kind == Kind::Matched && note.part.sectionIndex == 0 && note.part.cycleIndex == 1; }));
    EXPECT_EQ(matchedInCycle1, FIRST_SECTION_NOTES);
    EXPECT_EQ(Count(rig.notes, Kind::Failed), 1);
}

} // namespace
} // namespace Korvale::Tavrine::Game::Scene::Planet::Testing
