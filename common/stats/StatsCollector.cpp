/*
 * Feeds three independent event counters, one for frames and two for audio times. Each report
 * first advances its counter's clock and then, if there is something to count, adds one event.
 */
#include "common/stats/StatsCollector.h"

namespace Korvale::Tavrine::Common::Stats
{

StatsCollector::StatsCollector()
    : fpsCounter(FPS_UPDATE_INTERVAL)
    , rawAudioUpdatesCounterCounter(AUDIO_UPDATE_INTERVAL)
    , audioUpdatesCounterCounter(AUDIO_UPDATE_INTERVAL)
{
}

void StatsCollector::ReportFrame(float timeElapsed)
{
    fpsCounter.UpdateTimeElapsed(timeElapsed);
    fpsCounter.ReportEvent();
}

void StatsCollector::ReportRawAudioChange(double oldAudioTime, double newAudioTime, float timeElapsed)
{
    ReportChange(rawAudioUpdatesCounterCounter, oldAudioTime, newAudioTime, timeElapsed);
}

void StatsCollector::ReportAudioChange(double oldAudioTime, double newAudioTime, float timeElapsed)
{
    ReportChange(audioUpdatesCounterCounter, oldAudioTime, newAudioTime, timeElapsed);
}

void StatsCollector::ReportChange(Library::Utils::EventStatsCounter& counter, double oldAudioTime,
                                  double newAudioTime, float timeElapsed)
{
    // Time advances even when the audio time stood still; otherwise frames without a change would
    // be left out of the rate.
    counter.UpdateTimeElapsed(timeElapsed);
    // An exact comparison, so a jump backwards counts as well.
    if (newAudioTime != oldAudioTime)
    {
        counter.ReportEvent();
    }
}

} // namespace Korvale::Tavrine::Common::Stats
