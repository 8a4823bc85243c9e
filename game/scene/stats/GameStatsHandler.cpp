/*
 * Keeps one row of figures per interval in parallel arrays that share an index, and sends off a
 * single row once the arrays are full. PerformUpdate drives it: it fills the rows, and the last
 * one sets off Send, which picks a row, empties the run and turns sampling off for good. Disabling
 * the handler, or updating outside a verse, throws the run away, so the rows compared come from
 * one unbroken run. Nothing is sampled until Initialize has supplied a reporter.
 */
#include "game/scene/stats/GameStatsHandler.h"

#include "common/stats/IStatsCollector.h"
#include "engine/core/FrameClock.h"
#include "engine/scene/Scene.h"
#include "game/general/LoadedGame.h"
#include "game/level/ActivePartDescription.h"
#include "game/level/LevelProgressDescription.h"
#include "game/scene/game/IGameAnalyticsReporter.h"
#include "library/utils/ExceptionUtils.h"

#include <algorithm>

namespace Korvale::Tavrine::Game::Scene::Stats
{
namespace
{

constexpr std::size_t SAMPLES_COUNT = static_cast<std::size_t>(
    GameStatsHandler::ANALYTICS_REPORT_DURATION / GameStatsHandler::ANALYTICS_REPORT_INTERVAL + 0.5F);
static_assert(SAMPLES_COUNT > 0, "samplesCount cannot be 0");

} // namespace

// The comma expression checks the collector before it is dereferenced to bind the reference
// member.
GameStatsHandler::GameStatsHandler(const General::LoadedGame& game, bool report,
                                   const Common::Stats::IStatsCollector* collector)
    : playedGame(game)
    , statsCollector(
          (Library::Utils::ExceptionUtils::AssertArgumentNotNull(collector, "statsCollector"), *collector))
    , reportToAnalytics(report)
{
    if (reportToAnalytics)
    {
        // Sized only when reporting; the first check in PerformUpdate keeps an unsized array from
        // being indexed.
        fpsSamples.assign(SAMPLES_COUNT, 0.0F);
        rawAudioChangesSamples.assign(SAMPLES_COUNT, 0.0F);
        audioChangesSamples.assign(SAMPLES_COUNT, 0.0F);
        sortingSamples.assign(SAMPLES_COUNT, 0.0F);
    }
}

void GameStatsHandler::Initialize(Game::IGameAnalyticsReporter* reporter)
{
    Library::Utils::ExceptionUtils::AssertArgumentNotNull(reporter, "gameAnalyticsReporter");
    gameAnalyticsReporter = reporter;
}

void GameStatsHandler::SetEnabled(bool enabled)
{
    isEnabled = enabled;
    if (!enabled)
    {
        DropSamples();
    }
}

void GameStatsHandler::DropSamples()
{
    recordedSamples = 0;
    timeSinceLastRecord = 0.0F;
}

void GameStatsHandler::PerformUpdate()
{
    if (!reportToAnalytics || !isEnabled || gameAnalyticsReporter == nullptr)
    {
        return;
    }
    const Level::LevelProgressDescription* timeline = playedGame.LevelProgressDescription();
    const Level::ActivePartDescription* part = timeline != nullptr ? timeline->CurrentPart() : nullptr;
    if (part == nullptr || part->type != Level::ActivePartDescription::PartType::Verse)
    {
        DropSamples();
        return;
    }
    timeSinceLastRecord += Owner().OwningScene().Context().clock.DeltaTime();
    if (timeSinceLastRecord < ANALYTICS_REPORT_INTERVAL)
    {
        return;
    }
    // The overshoot is dropped, not carried over: 0.98 + 0.03 = 1.01 starts again from 0, so
    // samples are at least one interval apart.
    timeSinceLastRecord = 0.0F;
    const auto index = static_cast<std::size_t>(recordedSamples);
    fpsSamples[index] = statsCollector.FPS();
    rawAudioChangesSamples[index] = statsCollector.RawAudioChangesPS();
    audioChangesSamples[index] = statsCollector.AudioChangesPS();
    ++recordedSamples;
    if (static_cast<std::size_t>(recordedSamples) == fpsSamples.size())
    {
        Send();
    }
}

void GameStatsHandler::Send()
{
    // Sorting a copy leaves the rows aligned across the three arrays. With 7 samples the median is
    // the sorted element 3.
    std::copy(rawAudioChangesSamples.begin(), rawAudioChangesSamples.end(), sortingSamples.begin());
    std::sort(sortingSamples.begin(), sortingSamples.end());
    const float median = sortingSamples[sortingSamples.size() / 2];
    std::size_t chosen = rawAudioChangesSamples.size() - 1;
    for (std::size_t index = 0; index < rawAudioChangesSamples.size(); ++index)
    {
        // Exact float comparison works because the median is a copy of one of these values. On
        // duplicates the earliest row wins.
        if (rawAudioChangesSamples[index] == median)
        {
            chosen = index;
            break;
        }
    }
    gameAnalyticsReporter->ReportStats(fpsSamples[chosen], rawAudioChangesSamples[chosen],
                                       audioChangesSamples[chosen]);
    DropSamples();
    reportToAnalytics = false;
}

} // namespace Korvale::Tavrine::Game::Scene::Stats
