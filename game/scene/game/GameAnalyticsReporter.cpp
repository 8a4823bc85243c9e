#include "game/scene/game/GameAnalyticsReporter.h"

#include "common/persistency/IPersistencyManager.h"
#include "common/persistency/model/LevelPersistentInfo.h"
#include "game/general/LoadedGame.h"
#include "game/level/ActivePartDescription.h"
#include "game/level/LevelInfo.h"
#include "game/level/LevelProgressDescription.h"
#include "library/analytics/IAnalyticsTracker.h"
#include "library/analytics/ISocialSdkManager.h"
#include "library/logging/MessageFormat.h"
#include "library/utils/ExceptionUtils.h"

namespace Korvale::Tavrine::Game::Scene::Game
{
namespace
{

using Library::Logging::MessageFormat;

const char* ModeName(General::GameMode mode)
{
    switch (mode)
    {
    case General::GameMode::Sustained:
        return "Sustained";
    case General::GameMode::NotSustained:
        return "NotSustained";
    case General::GameMode::BlindNotSustained:
        return "BlindNotSustained";
    case General::GameMode::Perfect:
        return "Perfect";
    }
    return "Unknown";
}

const char* DifficultyName(General::GameDifficulty difficulty)
{
    switch (difficulty)
    {
    case General::GameDifficulty::Easy:
        return "Easy";
    case General::GameDifficulty::Normal:
        return "Normal";
    case General::GameDifficulty::Hard:
        return "Hard";
    }
    return "Unknown";
}

std::string Truncated(float value)
{
    return std::to_string(static_cast<long long>(value));
}

} // namespace

GameAnalyticsReporter::GameAnalyticsReporter(const General::LoadedGame& game,
                                             Library::Analytics::IAnalyticsTracker* tracker,
                                             Common::Persistency::IPersistencyManager* persistency,
                                             Library::Analytics::ISocialSdkManager* social)
    : playedGame(game)
    , analyticsTracker(
          (Library::Utils::ExceptionUtils::AssertArgumentNotNull(tracker, "analyticsTracker"), *tracker))
    , persistencyManager(persistency)
    , socialSdkManager(social)
    , statsParamNames{FPS_PARAM_NAME, APS_PARAM_NAME, AOS_PARAM_NAME, LEVEL_NAME_PARAM_NAME}
    , statsParamValues(statsParamNames.size())
    , startParamNames{LEVEL_NAME_PARAM_NAME, DIFFICULTY_PARAM_NAME, MODE_PARAM_NAME, ATTEMPT_NO_PARAM_NAME}
    , startParamValues(startParamNames.size())
    , endParamNames{LEVEL_NAME_PARAM_NAME,     DIFFICULTY_PARAM_NAME,  MODE_PARAM_NAME,
                    ATTEMPT_NO_PARAM_NAME,     STARS_COUNT_PARAM_NAME, FAILED_NOTES_COUNT_PARAM_NAME,
                    LAST_LEVEL_PART_PARAM_NAME}
    , endParamValues(endParamNames.size())
{
}

void GameAnalyticsReporter::FillCommonValues(std::vector<std::string>& values) const
{
    const Level::LevelInfo& levelInfo = *playedGame.LevelInfo();
    values[0] = levelInfo.Id();
    values[1] = DifficultyName(playedGame.Difficulty());
    values[2] = ModeName(playedGame.Mode());
    int attempt = 0;
    if (persistencyManager != nullptr && persistencyManager->Initialized())
    {
        attempt = persistencyManager->GetLevelInfo(levelInfo.Id()).StartedCount();
    }
    values[3] = std::to_string(attempt);
}

void GameAnalyticsReporter::ReportLevelStart()
{
    FillCommonValues(startParamValues);
    analyticsTracker.ReportCustomEvent(LEVEL_START_EVENT_NAME, startParamNames, startParamValues);
    const int number = playedGame.LevelInfo()->Number();
    analyticsTracker.ReportCustomEvent(
        MessageFormat::Fill(LEVEL_START_EVENT_NAME_FORMAT, {std::to_string(number)}));
}

void GameAnalyticsReporter::ReportLevelEnd(GameResult result)
{
    FillCommonValues(endParamValues);
    const Level::LevelProgressDescription* timeline = playedGame.LevelProgressDescription();
    const Level::ActivePartDescription* currentPart = timeline != nullptr ? timeline->CurrentPart() : nullptr;
    endParamValues[4] = std::to_string(timeline != nullptr ? timeline->StarsCount() : 0);
    endParamValues[5] = std::to_string(
        timeline != nullptr ? timeline->ShortNotesFailedCount() + timeline->LongNoteBarsFailedCount() : 0);
    endParamValues[6] = currentPart != nullptr ? currentPart->GetStringDescription() : "-";

    const char* eventName = LEVEL_CANCEL_EVENT_NAME;
    const char* eventNameFormat = LEVEL_CANCEL_EVENT_NAME_FORMAT;
    if (result == GameResult::Win)
    {
        eventName = LEVEL_WIN_EVENT_NAME;
        eventNameFormat = LEVEL_WIN_EVENT_NAME_FORMAT;
    }
    else if (result == GameResult::Loss)
    {
        eventName = LEVEL_LOSS_EVENT_NAME;
        eventNameFormat = LEVEL_LOSS_EVENT_NAME_FORMAT;
    }
    analyticsTracker.ReportCustomEvent(eventName, endParamNames, endParamValues);
    const int number = playedGame.LevelInfo()->Number();
    analyticsTracker.ReportCustomEvent(MessageFormat::Fill(eventNameFormat, {std::to_string(number)}));
    if (result == GameResult::Win && socialSdkManager != nullptr)
    {
        // The tutorial is level 0.
        if (number == 0)
        {
            socialSdkManager->ReportTutorialComplete();
        }
        else
        {
            socialSdkManager->ReportLevelWin(number);
        }
    }
}

void GameAnalyticsReporter::ReportStats(float fps, float aps, float aos)
{
    statsParamValues[0] = Truncated(fps);
    statsParamValues[1] = Truncated(aps);
    statsParamValues[2] = Truncated(aos);
    statsParamValues[3] = playedGame.LevelInfo()->Id();
    analyticsTracker.ReportCustomEvent(STATS_EVENT_NAME, statsParamNames, statsParamValues);
}

} // namespace Korvale::Tavrine::Game::Scene::Game
