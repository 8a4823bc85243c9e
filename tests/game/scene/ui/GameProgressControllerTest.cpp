/*
 * Checks the level progress bar inside the real HUD: how the notes of two hands cut it into spans,
 * how matches light them, and how cursor, colours and text follow the timeline. ProgressGame
 * builds a level from note times, fills in the timeline's durations by hand and moves it with
 * NextPart(), FinishSection() and PlayTo(). Much of the bar catches up only in a frame, so tests
 * usually call Frame() after moving the timeline. Times within a section become positions from 0
 * to 1 between the section's first note and its end.
 */
#include "game/scene/ui/GameProgressController.h"

#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Text.h"
#include "game/scene/ui/GameHudBuilder.h"
#include "game/scene/ui/GameUIController.h"
#include "game/scene/ui/ProgressPartitionController.h"
#include "game/scene/ui/ProgressPartitionReservoir.h"
#include "game/scene/ui/ProgressTextController.h"
#include "tests/game/scene/ui/HudTestKit.h"

#include <gtest/gtest.h>

namespace Korvale::Tavrine::Game::Scene::UI
{
namespace
{

using Level::ActivePartDescription;
using Level::PartCharacteristic;
using Library::Utils::InvalidOperationException;

// With these lengths a section lasts 6 s, and a note t seconds into the verse lies at 2 + t
// seconds of the section.
constexpr float PRE_SECONDS = 2.0F;
constexpr float VERSE_SECONDS = 4.0F;
// The two colours differ, so the colour of a lit segment tells which hand's setting it was drawn
// with.
constexpr Engine::Color LEFT_LIT{1, 0.5F, 0, 1};
constexpr Engine::Color RIGHT_LIT{0, 0.8F, 1, 1};

// Note times in seconds from the start of the verse (the staves play 60 beats a minute).
struct SectionNotes
{
    std::vector<double> left;
    std::vector<double> right;
};

Level::StaffData Staff(const std::vector<double>& times)
{
    Level::StaffData staff;
    staff.bpm = 60;
    staff.beatsPerCycle = 8;
    staff.audioTrackResource = "track";
    for (double time : times)
    {
        staff.notes.push_back({time, 0.0F, false, false});
    }
    return staff;
}

// Builds one section per entry, each with a single verse, so 0 is the only valid verse index in
// the parts the tests name.
std::shared_ptr<const Level::LevelDefinition> ProgressLevel(const std::vector<SectionNotes>& sections)
{
    auto level = std::make_shared<Level::LevelDefinition>();
    for (std::size_t s = 0; s < sections.size(); ++s)
    {
        auto verse = std::make_shared<Level::LevelVerse>();
        verse->backTrackResource = "back";
        verse->leftStaffData = Staff(sections[s].left);
        verse->rightStaffData = Staff(sections[s].right);
        auto section = std::make_shared<Level::LevelSection>();
        section->preTrackResource = "pre";
        section->verses.push_back(verse);
        section->uIApearanceConfig = Testing::SectionColors(static_cast<int>(s));
        // The blue channel depends on the section, 0.3 for section 0 and 0.4 for section 1, so a
        // test can tell whose strip colour is shown.
        section->uIApearanceConfig.progressBaseColor = {0.2F, 0.2F, 0.3F + 0.1F * static_cast<float>(s), 1};
        section->uIApearanceConfig.progressCursorColor = {1, 1, 0.5F, 1};
        section->uIApearanceConfig.progressLeftMatchColor = LEFT_LIT;
        section->uIApearanceConfig.progressRightMatchColor = RIGHT_LIT;
        level->levelSections.push_back(section);
    }
    level->postTrackResource = "post";
    return level;
}

// The HUD with its real progress bar over a level whose timeline the test moves by hand: every
// section has a pre part of 2 s and one verse of 4 s.
class ProgressGame
{
public:
    // The order of steps matters: the level is loaded before Progress() is used, the parts of a
    // section get their lengths before its duration is calculated, and the HUD is built over a
    // filled timeline. The game is left in the first section's pre part, with the HUD shown but no
    // frame run yet.
    ProgressGame(General::GameMode mode, std::vector<SectionNotes> sections,
                 GameProgressController::ProgressAnchor anchor = GameProgressController::ProgressAnchor::Top)
        : scene(Tuning(anchor))
        , info(3, "progress-level", "progresslevel", "basic", Level::LevelInfo::LevelType::Normal)
        , notes(std::move(sections))
    {
        scene.chosen.SetupGame(&info, General::GameDifficulty::Easy, mode);
        scene.playedGame.SetupLoaded(ProgressLevel(notes));
        Level::LevelProgressDescription& timeline = Progress();
        for (int s = 0; s < static_cast<int>(notes.size()); ++s)
        {
            timeline.SetPartTimingInfo(PartCharacteristic::Pre(s), PRE_SECONDS);
            timeline.SetPartTimingInfo({s, 0, 0}, VERSE_SECONDS);
            timeline.CalculateSectionDuration(s);
        }
        timeline.SetPartTimingInfo(PartCharacteristic::Post(), PRE_SECONDS);
        // The post part lies outside the sections counted from 0, so its duration is calculated
        // under the index -1.
        timeline.CalculateSectionDuration(-1);
        hud = &GameHudBuilder::BuildGameUI(scene.CreateObject("GameUI"), scene.kit, scene.playedGame,
                                           scene.camera);
        hud->Initialize();
        hud->Show();
        bar = scene.scene.FindComponent<GameProgressController>(true);
        text = scene.scene.FindComponent<ProgressTextController>(true);
        // The first part is added and given its length by hand before it becomes current, as
        // NextPart() does for the later ones.
        Level::ActivePartDescription* first = timeline.AddNextPart();
        first->duration = PRE_SECONDS;
        timeline.InitializeCurrentPartToFirst();
    }

    // Static because it runs in the initialiser list, before the object is complete: the anchor
    // has to be in the tuning when the scene is created.
    static Common::UI::GameHudTuning Tuning(GameProgressController::ProgressAnchor anchor)
    {
        Common::UI::GameHudTuning tuning = Testing::ShippedTuning();
        tuning.progressBar.anchor = static_cast<int>(anchor);
        return tuning;
    }

    Level::LevelProgressDescription& Progress() { return *scene.playedGame.LevelProgressDescription(); }
    // Where an object of the bar stands on the screen, in pixels from the bottom left.
    Engine::Vector3 OnScreen(const Engine::SpriteRenderer& sprite) const
    {
        // The local position is passed as a world position, which is right only while the object's
        // parents add no offset, rotation or scale.
        return scene.camera.WorldToScreenPoint(sprite.Owner().GetTransform().LocalPosition());
    }
    const ActivePartDescription& Current() { return *Progress().CurrentPart(); }

    // The current part plays to its end and the next one (the next cycle, unless the section was
    // finished) becomes current.
    void NextPart()
    {
        // Only the timeline moves here, so what the bar updates per frame still shows the old part
        // until Frame() runs. The new part is added, then given its length, then made current.
        ActivePartDescription& current = *Progress().CurrentPart();
        current.UpdateTimeProgress(current.duration);
        ActivePartDescription& next = *Progress().AddNextPart();
        next.duration = next.type == ActivePartDescription::PartType::Verse ? VERSE_SECONDS : PRE_SECONDS;
        Progress().SetNextAsCurrent();
    }
    // Called before NextPart(), this makes the following part leave the section instead of
    // starting another cycle of its verse.
    void FinishSection() { Progress().FinalizeCurrentSection(); }
    // Takes a position within the current part, not a step: PlayTo(1) followed by PlayTo(2.5) ends
    // at 2.5 s.
    void PlayTo(float seconds)
    {
        Progress().CurrentPart()->UpdateTimeProgress(seconds);
        Frame();
    }
    void Frame(bool isRunning = true)
    {
        scene.RunFrame();
        hud->PerformUpdate(isRunning);
    }
    // The note is looked up by section, verse and hand only, because the cycles of a verse share
    // their notes. The cycle index travels on inside part and decides whether the match belongs to
    // the current cycle, a later one or one already over.
    void Match(PartCharacteristic part, bool isLeft, int noteIndex)
    {
        const auto& verse = *Progress().Level().levelSections[part.sectionIndex]->verses[part.verseIndex];
        Progress().OnNoteMatched(verse.GetStaffData(isLeft).notes[noteIndex], noteIndex, part, isLeft);
    }

    struct Span
    {
        float start;
        float end;
        bool whole;
        bool operator==(const Span&) const = default;
    };
    std::vector<Span> Spans(bool isLeft) const
    {
        std::vector<Span> spans;
        const int count = isLeft ? bar->LeftPartitionsCount() : bar->RightPartitionsCount();
        for (int index = 0; index < count; ++index)
        {
            const ProgressPartition& partition = bar->GetPartition(isLeft, index);
            spans.push_back(
                {partition.RelativeStartTime(), partition.RelativeEndTime(), partition.IsWhole()});
        }
        return spans;
    }
    // The colours of the lit segments now shown, in the order they were lit.
    std::vector<Engine::Color> LitColors() const
    {
        std::vector<Engine::Color> colors;
        for (const ProgressPartitionController* segment : bar->PartitionObjects())
        {
            Engine::Color color = segment->Renderer().GetColor();
            // Opacity is forced to 1, so a segment that is partly transparent still compares equal
            // to LEFT_LIT or RIGHT_LIT.
            color.a = 1.0F;
            colors.push_back(color);
        }
        return colors;
    }

    Testing::HudScene scene;
    Level::LevelInfo info;
    std::vector<SectionNotes> notes;
    GameUIController* hud = nullptr;
    GameProgressController* bar = nullptr;
    ProgressTextController* text = nullptr;
};

// One second on the 3 s bar: a note 2 s into the verse sits at (2 + 2 - 3) / 3 = 1/3.
constexpr float THIRD = 1.0F / 3.0F;

// One row holds the note times and, for each hand, the expected spans in bar order as fractions of
// the bar. A whole span is a stretch that the leading hand has to itself, before the other hand's
// first note.
struct SplitCase
{
    const char* name;
    SectionNotes notes;
    std::vector<ProgressGame::Span> left;
    std::vector<ProgressGame::Span> right;
    // What matching the first left note lights.
    std::vector<Engine::Color> firstLeftLights;
};

class GameProgressSplitTest : public ::testing::TestWithParam<SplitCase>
{
};

TEST_P(GameProgressSplitTest, EachHandsNotesCutTheBarAndTheEarlierHandsLeadIsWhole)
{
    const SplitCase& c = GetParam();
    ProgressGame game(General::GameMode::Sustained, {c.notes});
    // The constructor leaves the game in the pre part; this step enters the verse, and the frame
    // lets the bar be set up for it.
    game.NextPart();
    game.Frame();
    ASSERT_TRUE(game.bar->IsActiveSectionProgressSetup());
    // The bar runs from the section's first note (3 s) to its end (6 s).
    EXPECT_FLOAT_EQ(game.bar->ProgressStartTime(), 3.0F);
    // In each row the earliest note is 1 s into the verse, so the bar starts at 2 + 1 = 3 s and
    // lasts until 2 + 4 = 6 s.
    EXPECT_FLOAT_EQ(game.bar->ProgressDuration(), 3.0F);
    const auto near =
        [](const std::vector<ProgressGame::Span>& actual, const std::vector<ProgressGame::Span>& expected)
    {
        // A failed ASSERT_EQ leaves only this lambda, not the test. That is enough to keep the
        // loop from indexing past the end of the expected list.
        ASSERT_EQ(actual.size(), expected.size());
        for (std::size_t i = 0; i < actual.size(); ++i)
        {
            EXPECT_NEAR(actual[i].start, expected[i].start, 1e-5F) << i;
            EXPECT_NEAR(actual[i].end, expected[i].end, 1e-5F) << i;
            EXPECT_EQ(actual[i].whole, expected[i].whole) << i;
        }
    };
    near(game.Spans(true), c.left);
    near(game.Spans(false), c.right);

    // The match is for the current part, so its segments appear at once and the colours can be
    // read without another frame.
    game.Match({0, 0, 0}, true, 0);
    // A whole span lights in both colours, any other in the colour of its own hand. In RightLeads
    // the left note at 2 s comes after the right hand's start, so it gives LEFT_LIT alone.
    EXPECT_EQ(game.LitColors(), c.firstLeftLights);
}

// A hand's spans run from each of its notes to the next, the last one to the end of the bar. In
// LeftLeads the left notes at 1 s and 3 s give 0 to 2/3 and 2/3 to 1. The right hand enters at 2
// s, which is 1/3, so the first left span is cut there into a whole piece and a plain one, and
// matching its note lights both. In LeftLeadsByTwoNotes the cut falls in the second left span, so
// the first note lights only its own. In RightStartsOnALeftNote a left span already ends at 1/3
// and nothing is cut.
INSTANTIATE_TEST_SUITE_P(
    Cases, GameProgressSplitTest,
    ::testing::Values(
        SplitCase{"LeftLeads",
                  {{1, 3}, {2, 3}},
                  {{0, THIRD, true}, {THIRD, 2 * THIRD, false}, {2 * THIRD, 1, false}},
                  {{THIRD, 2 * THIRD, false}, {2 * THIRD, 1, false}},
                  // The split span in both colours, its second half in the left colour.
                  {LEFT_LIT, RIGHT_LIT, LEFT_LIT}},
        SplitCase{
            "LeftLeadsByTwoNotes",
            {{1, 1.5, 3}, {2, 3}},
            {{0, 1.0F / 6, true}, {1.0F / 6, THIRD, true}, {THIRD, 2 * THIRD, false}, {2 * THIRD, 1, false}},
            {{THIRD, 2 * THIRD, false}, {2 * THIRD, 1, false}},
            {LEFT_LIT, RIGHT_LIT}},
        SplitCase{"RightStartsOnALeftNote",
                  {{1, 2, 3}, {2, 3}},
                  {{0, THIRD, true}, {THIRD, 2 * THIRD, false}, {2 * THIRD, 1, false}},
                  {{THIRD, 2 * THIRD, false}, {2 * THIRD, 1, false}},
                  {LEFT_LIT, RIGHT_LIT}},
        SplitCase{"RightLeads",
                  {{2, 2.5}, {1, 3}},
                  {{THIRD, 0.5F, false}, {0.5F, 1, false}},
                  {{0, THIRD, true}, {THIRD, 2 * THIRD, false}, {2 * THIRD, 1, false}},
                  {LEFT_LIT}},
        SplitCase{"BothStartTogether",
                  {{1, 2}, {1, 3}},
                  {{0, THIRD, false}, {THIRD, 1, false}},
                  {{0, 2 * THIRD, false}, {2 * THIRD, 1, false}},
                  {LEFT_LIT}}),
    [](const ::testing::TestParamInfo<SplitCase>& info) { return std::string(info.param.name); });

struct CycleCase
{
    General::GameMode mode;
    // Lit segments left when the next cycle begins, and whether they still follow the cursor.
    std::size_t segmentsInNextCycle;
    // Compared with IsMatched() of the right hand's first span, so it tells whether that span
    // keeps its match from the cycle before.
    bool matchedInNextCycle;
};

class GameProgressCycleTest : public ::testing::TestWithParam<CycleCase>
{
};

TEST_P(GameProgressCycleTest, ANewCycleUnlitsTheBarUnlessTheRulesArePowerBased)
{
    const CycleCase& c = GetParam();
    ProgressGame game(c.mode, {{{1, 3}, {1, 3}}});
    game.NextPart();
    game.PlayTo(1.0F);
    game.Match({0, 0, 0}, false, 0);
    // Both hands start at 1 s, so no span is whole and one match makes exactly one segment.
    ASSERT_EQ(game.bar->PartitionObjects().size(), 1U);
    // The reference is kept across the change of cycle, so the same segment can still be checked
    // after it has left PartitionObjects().
    const ProgressPartitionController& segment = *game.bar->PartitionObjects()[0];
    // Drawn up to the cursor only: the cursor stands at the note.
    EXPECT_TRUE(segment.FirstTimeAppearance());
    EXPECT_TRUE(segment.Renderer().Owner().IsActiveSelf());

    game.NextPart();
    // The section was not finished, so the same verse follows again with the cycle index raised
    // from 0 to 1.
    ASSERT_EQ(game.Current().characteristic, (PartCharacteristic{0, 0, 1}));
    game.Frame();
    EXPECT_EQ(game.bar->PartitionObjects().size(), c.segmentsInNextCycle);
    EXPECT_EQ(game.bar->GetPartition(false, 0).IsMatched(), c.matchedInNextCycle);
    if (c.segmentsInNextCycle > 0)
    {
        EXPECT_FALSE(segment.FirstTimeAppearance());
    }
    else
    {
        EXPECT_FALSE(segment.Renderer().Owner().IsActiveSelf());
        // A count equal to the capacity means that the segment taken out for the match has gone
        // back to the reservoir.
        EXPECT_EQ(game.bar->Reservoir().Count(), game.bar->Reservoir().Capacity());
    }

    // The same note lights again only when it was unlit.
    game.Match({0, 0, 1}, false, 0);
    // One segment is right in both modes. In Sustained the span is still matched, and since a
    // second ProcessNoteMatch() on a span throws, the bar has to leave it alone; in NotSustained
    // the span was cleared and gets a new segment.
    EXPECT_EQ(game.bar->PartitionObjects().size(), 1U);
    EXPECT_TRUE(game.bar->GetPartition(false, 0).IsMatched());
}

INSTANTIATE_TEST_SUITE_P(Modes, GameProgressCycleTest,
                         ::testing::Values(CycleCase{General::GameMode::Sustained, 1U, true},
                                           CycleCase{General::GameMode::NotSustained, 0U, false}),
                         [](const ::testing::TestParamInfo<CycleCase>& info) {
                             return info.param.mode == General::GameMode::Sustained ? "PowerBased"
                                                                                    : "Powerless";
                         });

class GameProgressAnchorTest : public ::testing::TestWithParam<GameProgressController::ProgressAnchor>
{
};

TEST_P(GameProgressAnchorTest, TheCursorRunsLeftToRightFromTheFirstNoteToTheSectionsEndAndParksOutsideIt)
{
    const bool bottom = GetParam() == GameProgressController::ProgressAnchor::Bottom;
    ProgressGame game(General::GameMode::Sustained, {{{1, 3}, {2, 3}}}, GetParam());
    game.Frame();
    // Positions on the bar run from 0 to 1, so -1 marks a cursor parked before it during the pre
    // part.
    EXPECT_EQ(game.bar->RelativeProgress(), -1.0F);
    const Engine::Vector2 screen = game.scene.camera.PixelSize();
    // The strip lies along its edge of the screen.
    EXPECT_EQ(game.OnScreen(game.bar->Background()).y > screen.y * 0.5F, !bottom);

    game.NextPart();
    // Plays the verse to the given second and checks the position as a fraction and in pixels. The
    // fraction is (2 + t - 3) / 3, so t = 2.5 gives 0.5, the middle of the screen.
    const auto cursorAt = [&](float partSeconds, float relative)
    {
        game.PlayTo(partSeconds);
        EXPECT_NEAR(game.bar->RelativeProgress(), relative, 1e-5F) << partSeconds;
        // The bar is as wide as the screen, so the fraction times the width is the pixel. At -1/3
        // the cursor is expected off the left edge, not held at the bar's start.
        EXPECT_NEAR(game.OnScreen(game.bar->Cursor()).x, relative * screen.x, 0.05F) << partSeconds;
        EXPECT_NEAR(game.OnScreen(game.bar->Cursor()).y, game.OnScreen(game.bar->Background()).y, 0.05F);
    };
    // The verse starts 1 s before the section's first note.
    cursorAt(0.0F, -THIRD);
    cursorAt(1.0F, 0.0F);

    // A lit span grows behind the cursor: the second left note's span runs from 2/3 to the end.
    game.Match({0, 0, 0}, true, 1);
    // The match comes 2 s ahead of its note but within the current part, so the segment already
    // exists, with no width until the cursor passes 2/3.
    const Engine::SpriteRenderer& segment = game.bar->PartitionObjects()[0]->Renderer();
    const float width = game.bar->Background().Owner().GetTransform().LocalScale().x;
    EXPECT_NEAR(segment.Owner().GetTransform().LocalScale().x, 0.0F, 1e-5F);
    cursorAt(2.5F, 0.5F);
    EXPECT_NEAR(segment.Owner().GetTransform().LocalScale().x, 0.0F, 1e-5F);
    game.PlayTo(3.5F);
    // At 3.5 s the cursor stands at (5.5 - 3) / 3 = 5/6, so the segment covers 5/6 - 2/3 = 1/6 of
    // the strip's width.
    EXPECT_NEAR(segment.Owner().GetTransform().LocalScale().x, width * (5.0F / 6.0F - 2 * THIRD), 1e-4F);
    // A segment is positioned by its centre, here halfway between 2/3 and 5/6, which is 3/4 of the
    // screen's width.
    EXPECT_NEAR(game.OnScreen(segment).x, (5.0F / 6.0F + 2 * THIRD) * 0.5F * screen.x, 0.05F);
    cursorAt(4.0F, 1.0F);

    // The level has a single section, so finishing it leads to the post part, where the cursor is
    // parked at 2, past the end of the bar.
    game.FinishSection();
    game.NextPart();
    game.Frame();
    EXPECT_EQ(game.bar->RelativeProgress(), 2.0F);
}

INSTANTIATE_TEST_SUITE_P(Anchors, GameProgressAnchorTest,
                         ::testing::Values(GameProgressController::ProgressAnchor::Top,
                                           GameProgressController::ProgressAnchor::Bottom),
                         [](const ::testing::TestParamInfo<GameProgressController::ProgressAnchor>& info) {
                             return info.param == GameProgressController::ProgressAnchor::Top ? "Top"
                                                                                              : "Bottom";
                         });

TEST(GameProgressControllerTest, TheBarSpansTheScreensTopAboveThePauseButtonAndTakesEachSectionsColours)
{
    ProgressGame game(General::GameMode::Sustained, {{{1, 3}, {2, 3}}, {{0.5}, {0.5}}});
    game.Frame();
    ASSERT_TRUE(game.bar->Owner().IsActiveSelf());
    const Engine::Camera& camera = game.scene.camera;
    const Engine::Transform& background = game.bar->Background().Owner().GetTransform();
    // The strip is positioned by its centre, so its edges lie half its scale away on each side.
    const Engine::Vector3 top = camera.WorldToScreenPoint(
        background.LocalPosition() + Engine::Vector3{0, background.LocalScale().y * 0.5F, 0});
    const Engine::Vector3 bottom = camera.WorldToScreenPoint(
        background.LocalPosition() - Engine::Vector3{0, background.LocalScale().y * 0.5F, 0});
    const Engine::Vector3 left = camera.WorldToScreenPoint(
        background.LocalPosition() - Engine::Vector3{background.LocalScale().x * 0.5F, 0, 0});
    const Engine::Vector2 screen = camera.PixelSize();
    EXPECT_NEAR(top.y, screen.y, 0.5F);
    EXPECT_NEAR(left.x, 0.0F, 0.5F);
    const auto pause = game.hud->PauseButtonWidget().GetWorldCorners();
    // The whole strip has to clear the pause button, so its lower edge is compared, not its
    // centre.
    EXPECT_GT(bottom.y, pause[1].y);
    EXPECT_GT(top.y - bottom.y, 2.0F);
    EXPECT_EQ(game.bar->Background().GetColor(), (Engine::Color{0.2F, 0.2F, 0.3F, 1}));
    EXPECT_EQ(game.bar->Cursor().GetColor(), (Engine::Color{1, 1, 0.5F, 1}));
    EXPECT_EQ(game.text->ProgressText().GetText(), "1 / 2");
    EXPECT_EQ(game.text->ProgressText().GetColor(), Testing::SectionColors(0).sideForeColor);

    // The next section's strip colour fades in over its pre part.
    game.NextPart();
    // The game is in section 0's verse here; finishing the section makes the next step enter
    // section 1's pre part instead of a second cycle.
    game.FinishSection();
    game.NextPart();
    // The text already names the new section before any frame is run, while the strip's colour is
    // checked only after its fade.
    EXPECT_EQ(game.text->ProgressText().GetText(), "2 / 2");
    // The number of frames has to outlast the fade, because the colour is then compared without a
    // tolerance.
    for (int frame = 0; frame < 120; ++frame)
    {
        game.Frame();
    }
    EXPECT_EQ(game.bar->Background().GetColor(), (Engine::Color{0.2F, 0.2F, 0.4F, 1}));

    game.hud->Hide();
    EXPECT_FALSE(game.bar->Owner().IsActiveSelf());
}

TEST(GameProgressControllerTest, EarlyMatchesWaitForTheirPartAndThoseOfCyclesNeverPlayedAreDropped)
{
    ProgressGame game(General::GameMode::NotSustained, {{{1, 3}, {2, 3}}, {{0.5}, {0.5}}});
    game.NextPart();
    game.Frame();
    // The next cycle's first note, matched before the cycle began.
    game.Match({0, 0, 1}, true, 0);
    // A match for a later cycle is held back: it counts as pending and lights nothing until its
    // part is current and a frame has run.
    EXPECT_EQ(game.bar->PendingMatchesCount(), 1);
    EXPECT_TRUE(game.bar->PartitionObjects().empty());
    game.NextPart();
    game.Frame();
    EXPECT_EQ(game.bar->PendingMatchesCount(), 0);
    // The left hand leads, so its first note lights three segments: two for the whole piece up to
    // 1/3 and one for the rest up to 2/3.
    EXPECT_EQ(game.LitColors(), (std::vector<Engine::Color>{LEFT_LIT, RIGHT_LIT, LEFT_LIT}));

    // The section is finished in this cycle: the next cycle, already matched from, never plays.
    game.Match({0, 0, 2}, false, 0);
    game.FinishSection();
    game.NextPart();
    game.Frame();
    // Cycle 2 of section 0 can no longer come, so its waiting match is discarded when the bar sees
    // the next section.
    EXPECT_EQ(game.bar->PendingMatchesCount(), 0);
    // The old section's segments fade out until the new bar is built.
    EXPECT_EQ(game.bar->PartitionObjects().size(), 3U);
    game.NextPart();
    game.Frame();
    EXPECT_TRUE(game.bar->PartitionObjects().empty());
    // Section 1 has one note per hand, both at 0.5 s, so each hand gets a single span and nothing
    // is cut.
    EXPECT_EQ(game.bar->LeftPartitionsCount(), 1);

    // A match for a part already over can only be a fault.
    game.NextPart();
    // The timeline already stands in cycle 1, so this part lies in the past. Match() itself
    // accepts it; the exception comes from the next frame, when waiting matches are gone through.
    game.Match({1, 0, 0}, true, 0);
    EXPECT_THROW(
        {
            try
            {
                game.Frame();
            }
            catch (const InvalidOperationException& failure)
            {
                EXPECT_STREQ(failure.what(), "Invalid pending match passed.");
                // Rethrown so that the surrounding EXPECT_THROW still sees the exception after its
                // message was checked.
                throw;
            }
        },
        InvalidOperationException);
}

TEST(GameProgressControllerTest, ADenseSectionLightsEveryNoteWithoutRunningOutOfSpansOrSegments)
{
    SectionNotes dense;
    // The last notes fall at 0.5 + 199 * 0.015 = 3.485 s and 3.495 s, inside the 4 s verse. The
    // left hand leads by 0.01 s, less than the 0.015 s between its own notes.
    for (int note = 0; note < 200; ++note)
    {
        dense.left.push_back(0.5 + note * 0.015);
        dense.right.push_back(0.51 + note * 0.015);
    }
    ProgressGame game(General::GameMode::NotSustained, {{{1}, {1}}, dense});
    game.NextPart();
    game.FinishSection();
    game.NextPart();
    game.NextPart();
    // This is the first Frame() call of the test, so the bar has to be set up for section 1
    // without having run a frame in section 0.
    game.Frame();
    ASSERT_EQ(game.Current().characteristic, (PartCharacteristic{1, 0, 0}));
    // The right hand enters at 0.51 s, inside the first left span from 0.5 s to 0.515 s, and cuts
    // it in two, so 200 left notes give 201 spans.
    EXPECT_EQ(game.bar->LeftPartitionsCount(), 201);
    EXPECT_EQ(game.bar->RightPartitionsCount(), 200);
    for (int note = 0; note < 200; ++note)
    {
        game.Match({1, 0, 0}, true, note);
        game.Match({1, 0, 0}, false, note);
    }
    // The first left note lights three segments, two for its whole piece and one for the rest. The
    // other 199 left notes and the 200 right notes light one each: 3 + 199 + 200 = 402.
    EXPECT_EQ(game.bar->PartitionObjects().size(), 402U);
    // No check follows because updating all 402 segments only has to finish without throwing.
    game.Frame();
}

TEST(GameProgressControllerTest, SpansAndNoteRunsRefuseWhatCannotBe)
{
    ProgressPartition partition;
    // A start before the bar and a start past the end are both refused, and the same object can
    // still take a valid range afterwards.
    EXPECT_THROW(partition.Setup(-0.1F, 0.5F, false), Library::Utils::ArgumentException);
    EXPECT_THROW(partition.Setup(0.6F, 0.5F, false), Library::Utils::ArgumentException);
    partition.Setup(0.2F, 0.5F, true);
    partition.ProcessNoteMatch();
    // A span takes one match per setup; a second one is an error, not a call without effect.
    EXPECT_THROW(partition.ProcessNoteMatch(), InvalidOperationException);
    // A span that is set up and matched refuses a new range, so its owner has to call Clear()
    // before using it for another section.
    EXPECT_THROW(partition.Setup(0.2F, 0.6F, false), InvalidOperationException);
    partition.Clear();
    // Clear() puts the start back to -1, a value Setup() would refuse, so an unused span cannot be
    // mistaken for one at the bar's beginning.
    EXPECT_EQ(partition.RelativeStartTime(), -1.0F);
    EXPECT_FALSE(partition.IsWhole());
    // A run of notes whose first index, 2, lies past its second, 1, is refused on construction.
    EXPECT_THROW(GameProgressController::NotePartitionInfo(2, 1), Library::Utils::ArgumentException);
}

} // namespace
} // namespace Korvale::Tavrine::Game::Scene::UI
