#pragma once

// Builds the analytics events of one game from the game that is set up and its timeline: the level's
// start, its end with the result, and the performance sample. Numbers and numbered event names are
// written into storage the reporter keeps, so a report during play allocates nothing. A won level is
// also told to the social service, when there is one.

#include "game/scene/game/IGameAnalyticsReporter.h"

#include <array>
#include <cstddef>
#include <span>
#include <string>
#include <string_view>

namespace Korvale::Library::Analytics
{
class IAnalyticsTracker;
class ISocialSdkManager;
} // namespace Korvale::Library::Analytics

namespace Korvale::Tavrine::Common::Persistency
{
class IPersistencyManager;
}

namespace Korvale::Tavrine::Game::General
{
class LoadedGame;
}

namespace Korvale::Tavrine::Game::Scene::Game
{

class GameAnalyticsReporter final : public IGameAnalyticsReporter
{
public:
    static constexpr const char* STATS_EVENT_NAME = "game_stats";
    static constexpr const char* LEVEL_START_EVENT_NAME = "level_start";
    static constexpr const char* LEVEL_START_EVENT_NAME_FORMAT = "level_start_{0}";
    static constexpr const char* LEVEL_WIN_EVENT_NAME = "level_win";
    static constexpr const char* LEVEL_WIN_EVENT_NAME_FORMAT = "level_win_{0}";
    static constexpr const char* LEVEL_LOSS_EVENT_NAME = "level_loss";
    static constexpr const char* LEVEL_LOSS_EVENT_NAME_FORMAT = "level_loss_{0}";
    static constexpr const char* LEVEL_CANCEL_EVENT_NAME = "level_cancel";
    static constexpr const char* LEVEL_CANCEL_EVENT_NAME_FORMAT = "level_cancel_{0}";
    static constexpr const char* FPS_PARAM_NAME = "fps";
    static constexpr const char* APS_PARAM_NAME = "aps";
    static constexpr const char* AOS_PARAM_NAME = "aos";
    static constexpr const char* LEVEL_NAME_PARAM_NAME = "level_name";
    static constexpr const char* DIFFICULTY_PARAM_NAME = "difficulty";
    static constexpr const char* MODE_PARAM_NAME = "mode";
    static constexpr const char* ATTEMPT_NO_PARAM_NAME = "attempt";
    static constexpr const char* STARS_COUNT_PARAM_NAME = "stars";
    static constexpr const char* FAILED_NOTES_COUNT_PARAM_NAME = "failed_notes";
    static constexpr const char* LAST_LEVEL_PART_PARAM_NAME = "last_part";

    // Reports on `playedGame`, which outlives the reporter. The attempt is read from the level's stored
    // record; without records it is 0. The tracker is required, the social service optional.
    GameAnalyticsReporter(const General::LoadedGame& playedGame,
                          Library::Analytics::IAnalyticsTracker* analyticsTracker,
                          Common::Persistency::IPersistencyManager* persistencyManager,
                          Library::Analytics::ISocialSdkManager* socialSdkManager = nullptr);

    void ReportLevelStart() override;
    void ReportLevelEnd(GameResult result) override;
    void ReportStats(float fps, float aps, float aos) override;

private:
    // Room for a number's digits, or a numbered event name.
    using NumberText = std::array<char, 32>;

    // The level, difficulty, mode and attempt, the first four values of the start and end events.
    void FillCommonValues(std::span<std::string_view> values);
    // `format` with its "{0}" replaced by the level's number.
    std::string_view NumberedEventName(std::string_view format);

    const General::LoadedGame& playedGame;
    Library::Analytics::IAnalyticsTracker& analyticsTracker;
    Common::Persistency::IPersistencyManager* persistencyManager;
    Library::Analytics::ISocialSdkManager* socialSdkManager;
    std::array<NumberText, 3> numberTexts{};
    NumberText eventName{};
    std::string lastPart;
};

} // namespace Korvale::Tavrine::Game::Scene::Game
