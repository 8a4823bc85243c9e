/*
 * Drives the analytics reporter on its own, without a scene, and checks what reaches the tracker
 * and the social service. Each test chooses a level and mode, calls the reporter, then compares
 * the recorded events and calls. The chosen game is shared: the loaded game and the reporter are
 * built on it first, and the tests fill it in afterwards.
 */
#include "game/scene/game/GameAnalyticsReporter.h"

#include "game/general/GameCharacteristic.h"
#include "game/general/LoadedGame.h"
#include "game/level/LevelInfo.h"
#include "library/analytics/ISocialSdkManager.h"
#include "tests/game/scene/game/GameSceneRig.h"

#include <gtest/gtest.h>

namespace Korvale::Tavrine::Game::Scene::Game::Testing
{
namespace
{

// Writes each report down as text in one list, so a single comparison covers the kind of call, the
// level number and the order.
class RecordingSocial final : public Library::Analytics::ISocialSdkManager
{
public:
    void StartInitialization() override {}
    void ReportTutorialComplete() override { calls.emplace_back("tutorial"); }
    void ReportLevelWin(int number) override { calls.push_back("level " + std::to_string(number)); }

    std::vector<std::string> calls;
};

// Without a loaded level: no timeline, no records.
class GameAnalyticsReporterTest : public ::testing::Test
{
protected:
    void Choose(const Level::LevelInfo& level, General::GameMode mode)
    {
        // The level goes in by address, so each test keeps its level as a local that outlives the
        // reports made about it.
        chosen.SetupGame(&level, General::GameDifficulty::Easy, mode);
    }

    // Declaration order matters: the reporter is built last from the members above it, and is
    // destroyed before them.
    RecordingTracker tracker;
    RecordingSocial social;
    General::GameCharacteristic chosen;
    General::LoadedGame played{chosen};
    GameAnalyticsReporter reporter{played, &tracker, nullptr, &social};
};

TEST_F(GameAnalyticsReporterTest, AnEndWithoutACurrentPartReportsNoPartAndEachResultItsOwnEvent)
{
    const Level::LevelInfo level(4, "harbor", "neonharbor", "basic");
    Choose(level, General::GameMode::BlindNotSustained);
    reporter.ReportLevelEnd(GameResult::Loss);
    reporter.ReportLevelEnd(GameResult::Cancel);
    // Each end sends two events, one with a common name and one with the level's number appended,
    // so a loss and a cancel of level 4 make four.
    ASSERT_EQ(tracker.events.size(), 4U);
    EXPECT_EQ(tracker.events[0].name, "level_loss");
    // With no timeline to read, the counts fall back to 0 and the last part to a dash, and the
    // event is still sent.
    EXPECT_EQ(tracker.events[0].parameters, (std::map<std::string, std::string>{
                                                {"level_name", "harbor"},
                                                {"difficulty", "Easy"},
                                                {"mode", "BlindNotSustained"},
                                                {"attempt", "0"},
                                                {"stars", "0"},
                                                {"failed_notes", "0"},
                                                {"last_part", "-"},
                                            }));
    EXPECT_EQ(tracker.events[1].name, "level_loss_4");
    EXPECT_EQ(tracker.events[2].name, "level_cancel");
    EXPECT_EQ(tracker.events[3].name, "level_cancel_4");
    // Of the three results only a win concerns the social service.
    EXPECT_TRUE(social.calls.empty());
}

TEST_F(GameAnalyticsReporterTest, AWonTutorialIsACompletedTutorialForTheSocialService)
{
    const Level::LevelInfo tutorial(0, "intro", "tutorial", "basic", Level::LevelInfo::LevelType::Tutorial);
    Choose(tutorial, General::GameMode::Sustained);
    reporter.ReportLevelEnd(GameResult::Win);
    const Level::LevelInfo level(3, "hall", "emberhall", "basic");
    Choose(level, General::GameMode::Sustained);
    reporter.ReportLevelEnd(GameResult::Win);
    // The tutorial, number 0, is reported as completed instead of as a win of level 0, while the
    // ordinary level reports its number.
    EXPECT_EQ(social.calls, (std::vector<std::string>{"tutorial", "level 3"}));
    // The tracker makes no such exception: the tutorial's win still gets its numbered event.
    EXPECT_EQ(tracker.Named("level_win_0").size(), 1U);
}

TEST_F(GameAnalyticsReporterTest, TheStatsAreTruncatedToWholeNumbers)
{
    const Level::LevelInfo level(1, "dawn", "dawnfield", "basic");
    Choose(level, General::GameMode::Sustained);
    reporter.ReportStats(59.97F, 120.5F, 0.4F);
    ASSERT_EQ(tracker.events.size(), 1U);
    EXPECT_EQ(tracker.events[0].name, "game_stats");
    // Fractions are cut, not rounded: 59.97 becomes 59 where rounding would give 60, and 0.4
    // becomes 0.
    EXPECT_EQ(tracker.events[0].parameters, (std::map<std::string, std::string>{
                                                {"fps", "59"},
                                                {"aps", "120"},
                                                {"aos", "0"},
                                                {"level_name", "dawn"},
                                            }));
}

} // namespace
} // namespace Korvale::Tavrine::Game::Scene::Game::Testing
