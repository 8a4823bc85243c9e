/*
 * Turns the state of the played game into analytics events: each report fills an array of text
 * views, pairs it by position with a constant array of parameter names, and hands both to the
 * tracker. The views of numbers and of the last part point into storage the reporter owns, so they
 * hold only until a later report writes over them. The start and the end of a level each send a
 * general event with parameters and then a second one, without parameters, whose name carries the
 * level's number.
 */
#include "game/scene/game/GameAnalyticsReporter.h"

#include "common/persistency/IPersistencyManager.h"
#include "common/persistency/model/LevelPersistentInfo.h"
#include "game/general/LoadedGame.h"
#include "game/level/ActivePartDescription.h"
#include "game/level/LevelInfo.h"
#include "game/level/LevelProgressDescription.h"
#include "library/analytics/IAnalyticsTracker.h"
#include "library/analytics/ISocialSdkManager.h"
#include "library/utils/ExceptionUtils.h"

#include <algorithm>
#include <charconv>

namespace Korvale::Tavrine::Game::Scene::Game
{
namespace
{

// The switch has no default, so a compiler can warn about a mode that has no name here; a value
// outside the enum falls through to "Unknown".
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

// Returns a view of just the digits written, with no terminating zero, so it is valid only until
// the buffer's next write. The longest long long takes 20 characters with its sign and fits a
// buffer of 32.
std::string_view WriteNumber(std::span<char> text, long long value)
{
    const auto end = std::to_chars(text.data(), text.data() + text.size(), value).ptr;
    return {text.data(), static_cast<std::size_t>(end - text.data())};
}

using Reporter = GameAnalyticsReporter;

// Paired by position with the values that ReportStats lists: a name added or moved here needs the
// same change there.
constexpr std::array<std::string_view, 4> STATS_PARAM_NAMES{
    Reporter::FPS_PARAM_NAME, Reporter::APS_PARAM_NAME, Reporter::AOS_PARAM_NAME,
    Reporter::LEVEL_NAME_PARAM_NAME};
constexpr std::array<std::string_view, 4> START_PARAM_NAMES{
    Reporter::LEVEL_NAME_PARAM_NAME, Reporter::DIFFICULTY_PARAM_NAME, Reporter::MODE_PARAM_NAME,
    Reporter::ATTEMPT_NO_PARAM_NAME};
// The first four follow the slots of FillCommonValues, as START_PARAM_NAMES does; ReportLevelEnd
// fills slots 4 to 6 itself.
constexpr std::array<std::string_view, 7> END_PARAM_NAMES{
    Reporter::LEVEL_NAME_PARAM_NAME,     Reporter::DIFFICULTY_PARAM_NAME,
    Reporter::MODE_PARAM_NAME,           Reporter::ATTEMPT_NO_PARAM_NAME,
    Reporter::STARS_COUNT_PARAM_NAME,    Reporter::FAILED_NOTES_COUNT_PARAM_NAME,
    Reporter::LAST_LEVEL_PART_PARAM_NAME};

} // namespace

// The comma expression checks the tracker before it is dereferenced to bind the reference member.
// The other two pointers may be null and are tested where they are used.
GameAnalyticsReporter::GameAnalyticsReporter(const General::LoadedGame& game,
                                             Library::Analytics::IAnalyticsTracker* tracker,
                                             Common::Persistency::IPersistencyManager* persistency,
                                             Library::Analytics::ISocialSdkManager* social)
    : playedGame(game)
    , analyticsTracker(
          (Library::Utils::ExceptionUtils::AssertArgumentNotNull(tracker, "analyticsTracker"), *tracker))
    , persistencyManager(persistency)
    , socialSdkManager(social)
{
}

// Writes slots 0 to 3, so `values` must have room for at least four entries.
void GameAnalyticsReporter::FillCommonValues(std::span<std::string_view> values)
{
    const Level::LevelInfo& levelInfo = *playedGame.LevelInfo();
    values[0] = levelInfo.Id();
    values[1] = DifficultyName(playedGame.Difficulty());
    values[2] = ModeName(playedGame.Mode());
    // Stays 0 without initialized records. GameController raises the started count before it
    // reports the start, so a stored count of 0 goes out as attempt 1.
    int attempt = 0;
    if (persistencyManager != nullptr && persistencyManager->Initialized())
    {
        attempt = persistencyManager->GetLevelInfo(levelInfo.Id()).StartedCount();
    }
    // The attempt takes number buffer 0 and ReportLevelEnd takes 1 and 2; sharing one would change
    // the text under a view already stored.
    values[3] = WriteNumber(numberTexts[0], attempt);
}

// For "level_win_{0}" and level 12 the prefix is the 10 characters "level_win_", the suffix is
// empty and the result is the 12 characters "level_win_12". The format must hold the placeholder,
// and the next call overwrites the result.
std::string_view GameAnalyticsReporter::NumberedEventName(std::string_view format)
{
    constexpr std::string_view PLACEHOLDER = "{0}";
    const std::size_t at = format.find(PLACEHOLDER);
    const std::string_view prefix = format.substr(0, at);
    const std::string_view suffix = format.substr(at + PLACEHOLDER.size());
    std::span<char> text(eventName);
    std::copy(prefix.begin(), prefix.end(), text.begin());
    // The number may use what prefix and suffix leave free: with "level_cancel_{0}" that is 32 -
    // 13 - 0 = 19 characters, while a 32-bit int needs at most 11.
    const std::string_view number =
        WriteNumber(text.subspan(prefix.size(), text.size() - prefix.size() - suffix.size()),
                    playedGame.LevelInfo()->Number());
    std::copy(suffix.begin(), suffix.end(),
              text.begin() + static_cast<std::ptrdiff_t>(prefix.size() + number.size()));
    return {text.data(), prefix.size() + number.size() + suffix.size()};
}

void GameAnalyticsReporter::ReportLevelStart()
{
    std::array<std::string_view, START_PARAM_NAMES.size()> values;
    FillCommonValues(values);
    analyticsTracker.ReportCustomEvent(LEVEL_START_EVENT_NAME, START_PARAM_NAMES, values);
    analyticsTracker.ReportCustomEvent(NumberedEventName(LEVEL_START_EVENT_NAME_FORMAT));
}

// A result other than Win or Loss goes out as a cancel. Without a timeline the counts are 0 and
// the last part is "-", so the event still carries its full set of parameters.
void GameAnalyticsReporter::ReportLevelEnd(GameResult result)
{
    std::array<std::string_view, END_PARAM_NAMES.size()> values;
    FillCommonValues(values);
    const Level::LevelProgressDescription* timeline = playedGame.LevelProgressDescription();
    const Level::ActivePartDescription* currentPart = timeline != nullptr ? timeline->CurrentPart() : nullptr;
    values[4] = WriteNumber(numberTexts[1], timeline != nullptr ? timeline->StarsCount() : 0);
    values[5] = WriteNumber(numberTexts[2], timeline != nullptr ? timeline->ShortNotesFailedCount() +
                                                                      timeline->LongNoteBarsFailedCount()
                                                                : 0);
    // Kept in a member because values[6] is only a view and its text must live until the tracker
    // has been called.
    lastPart = currentPart != nullptr ? currentPart->GetStringDescription() : "-";
    values[6] = lastPart;

    const char* endEventName = LEVEL_CANCEL_EVENT_NAME;
    const char* endEventNameFormat = LEVEL_CANCEL_EVENT_NAME_FORMAT;
    if (result == GameResult::Win)
    {
        endEventName = LEVEL_WIN_EVENT_NAME;
        endEventNameFormat = LEVEL_WIN_EVENT_NAME_FORMAT;
    }
    else if (result == GameResult::Loss)
    {
        endEventName = LEVEL_LOSS_EVENT_NAME;
        endEventNameFormat = LEVEL_LOSS_EVENT_NAME_FORMAT;
    }
    analyticsTracker.ReportCustomEvent(endEventName, END_PARAM_NAMES, values);
    analyticsTracker.ReportCustomEvent(NumberedEventName(endEventNameFormat));
    const int number = playedGame.LevelInfo()->Number();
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

// The casts cut the fraction off, so 59.9 is sent as "59".
void GameAnalyticsReporter::ReportStats(float fps, float aps, float aos)
{
    const std::array<std::string_view, STATS_PARAM_NAMES.size()> values{
        WriteNumber(numberTexts[0], static_cast<long long>(fps)),
        WriteNumber(numberTexts[1], static_cast<long long>(aps)),
        WriteNumber(numberTexts[2], static_cast<long long>(aos)), playedGame.LevelInfo()->Id()};
    analyticsTracker.ReportCustomEvent(STATS_EVENT_NAME, STATS_PARAM_NAMES, values);
}

} // namespace Korvale::Tavrine::Game::Scene::Game
