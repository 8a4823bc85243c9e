/*
 * Plays whole games on the headless rig and checks what they leave behind: stars, diamonds, badges
 * and locks in the persistent records, events in the recording tracker, and a stored file. Tests
 * run frames until the controller reaches a state, act through its click handlers or the timeline,
 * and then read the results. Wins come from the autoplay the rig sets up by default. Losses come
 * from Perfect mode with autoplay off, where an untouched note ends the game.
 */
#include "common/persistency/IPersistencyManager.h"
#include "common/persistency/model/AggregateModel.h"
#include "common/persistency/model/LevelPersistentInfo.h"
#include "engine/core/FrameClock.h"
#include "engine/platform/TextFile.h"
#include "game/general/GameCharacteristic.h"
#include "game/level/ActivePartDescription.h"
#include "game/level/LevelProgressDescription.h"
#include "game/scene/game/GameResultHandler.h"
#include "library/persistency/FileSystemAsyncTextWriter.h"
#include "library/utils/Exceptions.h"
#include "tests/game/scene/game/GameSceneRig.h"

#include <gtest/gtest.h>

namespace Korvale::Tavrine::Game::Scene::Game::Testing
{
namespace
{

using Common::Persistency::Model::LevelPersistentInfo;
using General::GameMode;
using State = GameController::State;

// The cast reaches Suspended on the concrete writer. Being a reference cast, it throws
// std::bad_cast if the services ever hold another kind of writer.
const Library::Persistency::FileSystemAsyncTextWriter& Writer(GameSceneRig& rig)
{
    return dynamic_cast<const Library::Persistency::FileSystemAsyncTextWriter&>(
        rig.Services().AsyncTextWriter());
}

// Returns a reference, so tests can also prepare a record through it before the game ends.
LevelPersistentInfo& Record(GameSceneRig& rig, const char* id)
{
    return rig.Services().PersistencyManager().GetLevelInfo(id);
}

// The requirements are stars, badges and diamonds in that order, so the default opens "gated" at
// three stars.
GameSceneRigOptions Options(GameMode mode, bool autoplay = true,
                            Level::LevelSpecification::Requirements gated = {3, 0, 0})
{
    GameSceneRigOptions options;
    options.mode = mode;
    options.autoplay = autoplay;
    options.gatedRequirements = gated;
    return options;
}

// The first three short notes of the first cycle go by untouched.
bool MissThreeShortNotes(const Level::PartCharacteristic& part, bool isLeft, int noteIndex)
{
    // Later cycles and verses are played in full, which leaves the game winnable with fewer stars.
    return part.sectionIndex == 0 && part.cycleIndex == 0 && part.verseIndex == 0 && isLeft && noteIndex < 3;
}

TEST(GameResultsTest, ASustainedWinStoresTheBestStarsAndUnlocksTheLevelsTheyOpen)
{
    GameSceneRig rig;
    ASSERT_TRUE(rig.RunUntilState(State::Win, 90.0)) << rig.Controller().FailureMessage();
    EXPECT_EQ(Record(rig, "orbit").StarsCount(), 3);
    EXPECT_EQ(Record(rig, "orbit").FinishedCount(), 1);
    EXPECT_EQ(Record(rig, "orbit").StartedCount(), 1);
    EXPECT_FALSE(Record(rig, "gated").Locked());

    // A worse game later keeps the best stars and counts one more finish.
    rig.Controller().HandleRestartClick();
    // The restart builds a new scene, and these frames let it open. The rig's autoplay pointer is
    // then the new scene's player, so the miss rule has to be set after them.
    rig.RunFrames(3);
    ASSERT_NE(rig.Autoplay(), nullptr);
    rig.Autoplay()->SetMissRule(MissThreeShortNotes);
    // RunUntilState would watch the first scene's controller, which the rig still points to, so
    // the condition asks for the active one.
    ASSERT_TRUE(rig.RunUntil([&] { return rig.ActiveController().GetState() == State::Win; }, 120.0))
        << rig.ActiveController().FailureMessage();
    EXPECT_GT(rig.Timeline()->ShortNotesFailedCount(), 0);
    EXPECT_LT(rig.Timeline()->StarsCount(), 3);
    EXPECT_EQ(Record(rig, "orbit").StarsCount(), 3);
    EXPECT_EQ(Record(rig, "orbit").FinishedCount(), 2);
    EXPECT_EQ(Record(rig, "orbit").StartedCount(), 2);
}

TEST(GameResultsTest, OnlySustainedEarnsStarsAndAHarderModeEarnsItsBadgeOnce)
{
    GameSceneRig rig(Options(GameMode::Perfect));
    ASSERT_TRUE(rig.RunUntilState(State::Win, 90.0)) << rig.Controller().FailureMessage();
    EXPECT_EQ(rig.Timeline()->StarsCount(), 0);
    // This refers to the stored record itself; the badge checks below work on a copy, so they
    // leave it alone.
    const LevelPersistentInfo& info = Record(rig, "orbit");
    EXPECT_TRUE(info.PerfectFinished());
    EXPECT_FALSE(info.NotSustainedFinished());
    EXPECT_FALSE(info.BlindNotSustainedFinished());
    EXPECT_EQ(info.StarsCount(), 0);
    EXPECT_EQ(info.FinishedCount(), 1);
    EXPECT_EQ(rig.Services().PersistencyManager().AggregateModel().TotalBadgesCount(), 1);

    // The badge of the game's mode is earned once, each mode its own; Sustained has none.
    LevelPersistentInfo again = info;
    const GameResultHandler& handler = rig.Find<GameResultHandler>();
    General::GameCharacteristic& chosen = rig.Services().GameCharacteristic();
    // The copy already carries the Perfect badge from the win, so there is nothing new to earn.
    EXPECT_FALSE(handler.UpdateBadges(again));
    for (const GameMode mode : {GameMode::NotSustained, GameMode::BlindNotSustained})
    {
        // The handler takes the mode from the shared game characteristic, so changing it there is
        // enough to try another mode without playing a game.
        chosen.SetupGame(chosen.LevelInfo(), General::GameDifficulty::Easy, mode);
        // A fresh record for each mode keeps a badge from the previous round out of the
        // comparison.
        LevelPersistentInfo record;
        EXPECT_TRUE(handler.UpdateBadges(record));
        EXPECT_FALSE(handler.UpdateBadges(record));
        EXPECT_EQ(record.NotSustainedFinished(), mode == GameMode::NotSustained);
        EXPECT_EQ(record.BlindNotSustainedFinished(), mode == GameMode::BlindNotSustained);
    }
    chosen.SetupGame(chosen.LevelInfo(), General::GameDifficulty::Easy, GameMode::Sustained);
    LevelPersistentInfo record;
    EXPECT_THROW(handler.UpdateBadges(record), Library::Utils::InvalidOperationException);
}

// Nobody plays, so no diamond is collected but those the test counts into the timeline itself.
TEST(GameResultsTest, ALossStoresTheCollectedDiamondsAndUnlocksWhatTheyOpen)
{
    // Five diamonds are required and exactly five are added below, so this also checks that
    // reaching the requirement is enough.
    GameSceneRig rig(Options(GameMode::Perfect, false, {0, 0, 5}));
    ASSERT_TRUE(rig.RunUntilState(State::Running, 1.0));
    EXPECT_TRUE(Record(rig, "gated").Locked());
    for (int diamond = 0; diamond < 5; ++diamond)
    {
        rig.Timeline()->AddDiamond();
    }
    ASSERT_TRUE(rig.RunUntilState(State::Loss, 30.0)) << rig.Controller().FailureMessage();
    EXPECT_EQ(Record(rig, "orbit").DiamondsCount(), 5);
    EXPECT_EQ(Record(rig, "orbit").FinishedCount(), 0);
    EXPECT_FALSE(Record(rig, "gated").Locked());

    // Leaving after the loss reports no second result.
    rig.Controller().HandleReturnToMenuClick();
    rig.RunFrame();
    EXPECT_EQ(rig.Tracker().Named("level_loss").size(), 1U);
    EXPECT_TRUE(rig.Tracker().Named("level_cancel").empty());
    // The count is still 5, not 10: leaving does not store the same diamonds a second time.
    EXPECT_EQ(Record(rig, "orbit").DiamondsCount(), 5);
}

// However many one game collected, the records never hold more than 999 diamonds together.
TEST(GameResultsTest, TheStoredDiamondsStopAtNineHundredNinetyNineOverAllLevels)
{
    struct Case
    {
        int heldElsewhere;
        int collected;
        int stored;
    };
    // With 997 held there is room for 999 - 997 = 2 of the 5 collected. At 999 there is no room,
    // and at 1200 the room would be negative, yet 0 is stored and nothing is taken away. With none
    // held, all 4 fit.
    for (const Case& c : {Case{997, 5, 2}, Case{999, 3, 0}, Case{1200, 1, 0}, Case{0, 4, 4}})
    {
        SCOPED_TRACE(testing::Message() << c.heldElsewhere << " held, " << c.collected << " collected");
        // Each case needs its own rig, since diamonds stored for "orbit" by an earlier case would
        // count towards the total.
        GameSceneRig rig(Options(GameMode::Perfect, false));
        ASSERT_TRUE(rig.RunUntilState(State::Running, 1.0));
        // Must be set before the loss, because the room left is worked out when the result is
        // stored.
        Record(rig, "gated").SetDiamondsCount(c.heldElsewhere);
        for (int diamond = 0; diamond < c.collected; ++diamond)
        {
            rig.Timeline()->AddDiamond();
        }
        ASSERT_TRUE(rig.RunUntilState(State::Loss, 30.0)) << rig.Controller().FailureMessage();
        EXPECT_EQ(Record(rig, "orbit").DiamondsCount(), c.stored);
    }
}

TEST(GameResultsTest, ALossWithoutDiamondsChangesNothingAndIsReported)
{
    // With requirements of zero, any attempt to unlock "gated" would succeed.
    GameSceneRig rig(Options(GameMode::Perfect, false, {0, 0, 0}));
    ASSERT_TRUE(rig.RunUntilState(State::Running, 1.0));
    // Locked by hand, because a level that requires nothing may be open already; finding it still
    // locked afterwards shows that no unlocking took place.
    Record(rig, "gated").SetLocked(true);
    ASSERT_TRUE(rig.RunUntilState(State::Loss, 30.0)) << rig.Controller().FailureMessage();
    EXPECT_EQ(Record(rig, "orbit").DiamondsCount(), 0);
    EXPECT_EQ(Record(rig, "orbit").FinishedCount(), 0);
    // Unlocking is not even tried.
    EXPECT_TRUE(Record(rig, "gated").Locked());
    const auto losses = rig.Tracker().Named("level_loss");
    ASSERT_EQ(losses.size(), 1U);
    EXPECT_EQ(losses[0]->parameters.at("mode"), "Perfect");
    EXPECT_EQ(losses[0]->parameters.at("stars"), "0");
    // In Perfect mode the first failed note ends the game, so the count stops at one.
    EXPECT_EQ(losses[0]->parameters.at("failed_notes"), "1");
    // Only the shape is checked: the first field is a single character, followed by a semicolon.
    EXPECT_EQ(losses[0]->parameters.at("last_part").find(";"), 1U) << losses[0]->parameters.at("last_part");
    EXPECT_EQ(rig.Tracker().Named("level_loss_1").size(), 1U);
}

TEST(GameResultsTest, TheLevelsStartAndWinAreReportedWithTheirParameters)
{
    GameSceneRig rig;
    ASSERT_TRUE(rig.RunUntilState(State::Running, 1.0));
    // Named returns pointers into the tracker's event vector, which may move when another event is
    // added. Read the result before running on, and ask again afterwards.
    const auto starts = rig.Tracker().Named("level_start");
    ASSERT_EQ(starts.size(), 1U);
    // Comparing the whole map also fails on an extra parameter, not just on a missing or different
    // one.
    EXPECT_EQ(starts[0]->parameters, (std::map<std::string, std::string>{
                                         {"level_name", "orbit"},
                                         {"difficulty", "Easy"},
                                         {"mode", "Sustained"},
                                         {"attempt", "1"},
                                     }));
    // An assertion rather than an expectation, since the next line indexes the first element.
    ASSERT_EQ(rig.Tracker().Named("level_start_1").size(), 1U);
    EXPECT_TRUE(rig.Tracker().Named("level_start_1")[0]->parameters.empty());

    ASSERT_TRUE(rig.RunUntilState(State::Win, 90.0)) << rig.Controller().FailureMessage();
    const auto wins = rig.Tracker().Named("level_win");
    ASSERT_EQ(wins.size(), 1U);
    const auto& parameters = wins[0]->parameters;
    EXPECT_EQ(parameters.size(), 7U);
    EXPECT_EQ(parameters.at("level_name"), "orbit");
    EXPECT_EQ(parameters.at("attempt"), "1");
    EXPECT_EQ(parameters.at("stars"), "3");
    EXPECT_EQ(parameters.at("failed_notes"), "0");
    EXPECT_EQ(parameters.at("last_part"), "-1;0;0");
    EXPECT_EQ(rig.Tracker().Named("level_win_1").size(), 1U);

    // Leaving after the win is no cancel; the event after the win is the last level event.
    rig.Controller().HandleReturnToMenuClick();
    rig.RunFrame();
    EXPECT_TRUE(rig.Tracker().Named("level_cancel").empty());
}

TEST(GameResultsTest, LeavingFromThePauseMenuIsACancelThatStoresTheDiamonds)
{
    GameSceneRig rig;
    ASSERT_TRUE(rig.RunUntilState(State::Running, 1.0));
    // Two seconds of play at 60 frames a second, in which the autoplay may collect diamonds of its
    // own.
    rig.RunFrames(120);
    rig.Timeline()->AddDiamond();
    // Taken from the timeline before leaving, as the total may be more than the one diamond added
    // here.
    const int collected = rig.Timeline()->CollectedDiamondsCount();
    rig.Controller().HandlePauseClick();
    rig.Controller().HandleReturnToMenuClick();
    // No frame runs between the click and this check, so the cancel has to be reported within the
    // click handler.
    const auto cancels = rig.Tracker().Named("level_cancel");
    ASSERT_EQ(cancels.size(), 1U);
    EXPECT_EQ(cancels[0]->parameters.at("stars"), "0");
    EXPECT_EQ(rig.Tracker().Named("level_cancel_1").size(), 1U);
    EXPECT_EQ(Record(rig, "orbit").DiamondsCount(), collected);
    EXPECT_EQ(Record(rig, "orbit").FinishedCount(), 0);
}

TEST(GameResultsTest, GameStatsAreSentOnceAfterSevenSecondsOfVersePlay)
{
    GameSceneRig rig;
    ASSERT_TRUE(rig.RunUntilState(State::Running, 1.0));
    double verseTime = 0.0;
    // A negative value means that no report has been seen yet; the first one fixes the time, and
    // later frames leave it alone.
    double verseTimeAtReport = -1.0;
    const bool won = rig.RunUntil(
        [&]
        {
            const auto* part = rig.Timeline()->CurrentPart();
            const bool inVerse =
                part != nullptr && part->type == Level::ActivePartDescription::PartType::Verse;
            // Falls back to zero outside a verse, so this measures unbroken verse time and not the
            // sum over several verses.
            verseTime = inVerse ? verseTime + rig.Headless().Context().clock.DeltaTime() : 0.0;
            if (verseTimeAtReport < 0.0 && !rig.Tracker().Named("game_stats").empty())
            {
                verseTimeAtReport = verseTime;
            }
            return rig.Controller().GetState() == State::Win;
        },
        90.0);
    ASSERT_TRUE(won) << rig.Controller().FailureMessage();
    const auto stats = rig.Tracker().Named("game_stats");
    ASSERT_EQ(stats.size(), 1U);
    // The condition is checked between frames, so the measured time can lag slightly behind the
    // game's own. Two frames of slack put the bound at about 6.97 seconds.
    EXPECT_GE(verseTimeAtReport, 7.0 - 2 * Korvale::Testing::HeadlessEngine::FRAME_TIME);
    EXPECT_EQ(stats[0]->parameters.size(), 4U);
    EXPECT_EQ(stats[0]->parameters.at("level_name"), "orbit");
    // The frame rate of the manual clock's fixed frames.
    const int fps = std::stoi(stats[0]->parameters.at("fps"));
    // A rate just under 60 can be cut down to 59 as a whole number, so both are accepted.
    EXPECT_TRUE(fps == 59 || fps == 60) << fps;
}

TEST(GameResultsTest, PausingBeforeTheSeventhSampleDropsTheSamples)
{
    GameSceneRig rig;
    const auto inVerse = [&rig]
    {
        // The condition is polled from the first frame, when the level may not be loaded and there
        // is no timeline yet.
        const auto* timeline = rig.Timeline();
        const auto* part = timeline != nullptr ? timeline->CurrentPart() : nullptr;
        return part != nullptr && part->type == Level::ActivePartDescription::PartType::Verse;
    };
    ASSERT_TRUE(rig.RunUntil(inVerse, 10.0));
    // 370 frames are about 6.2 seconds: past the sixth sample and short of the seventh.
    rig.RunFrames(60 * 6 + 10);
    // Makes sure that the pause, and not the end of the verse, is what interrupts the sampling.
    ASSERT_TRUE(inVerse());
    rig.Controller().HandlePauseClick();
    rig.RunFrame();
    rig.Controller().HandleResumeClick();
    // Resuming goes through the countdown, 2.5 seconds in the recording screens, before the game
    // runs again.
    ASSERT_TRUE(rig.RunUntilState(State::Running, 5.0));
    // Had the samples survived the pause, 6.2 + 2 seconds would have passed the seventh and sent
    // the event.
    rig.RunFrames(60 * 2);
    EXPECT_TRUE(rig.Tracker().Named("game_stats").empty());
}

TEST(GameResultsTest, TheSystemPauseWritesWhatIsQueuedAndHoldsTheWriterUntilTheResume)
{
    GameSceneRig rig;
    // The win with three stars unlocks "gated", which gives the writer a changed record to store.
    ASSERT_TRUE(rig.RunUntilState(State::Win, 90.0)) << rig.Controller().FailureMessage();
    rig.Headless().Input().SetWindowState(Engine::WindowState::Minimized);
    // The new window state takes effect in the next frame, which must also finish the queued
    // writing: the file is read right after it, with no further wait.
    rig.RunFrame();
    EXPECT_TRUE(Writer(rig).Suspended());
    const auto stored = rig.Headless().DataDirectory() / "persist" / "levels" / "gated.dat";
    const auto text = Engine::TextFile::ReadAll(stored);
    // Stops here when the file is absent, because the next line dereferences the text.
    ASSERT_TRUE(text.has_value()) << stored;
    EXPECT_NE(text->find("false"), std::string::npos) << *text;

    rig.Headless().Input().SetWindowState(Engine::WindowState::Focused);
    rig.RunFrame();
    EXPECT_FALSE(Writer(rig).Suspended());
}

} // namespace
} // namespace Korvale::Tavrine::Game::Scene::Game::Testing
