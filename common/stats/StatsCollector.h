#pragma once

// The statistics collector over three event counters. The event of the frame that closes an interval
// counts towards the next one; a negative time is the counter's argument-out-of-range failure.

#include "common/stats/IStatsCollector.h"
#include "library/utils/EventStatsCounter.h"

namespace Korvale::Tavrine::Common::Stats
{

class StatsCollector final : public IStatsCollector
{
public:
    static constexpr float FPS_UPDATE_INTERVAL = 0.5F;
    static constexpr float AUDIO_UPDATE_INTERVAL = 0.5F;

    StatsCollector();

    float FPS() const override { return fpsCounter.EventsPerSecond(); }
    void ReportFrame(float timeElapsed) override;
    float RawAudioChangesPS() const override { return rawAudioUpdatesCounterCounter.EventsPerSecond(); }
    void ReportRawAudioChange(double oldAudioTime, double newAudioTime, float timeElapsed) override;
    float AudioChangesPS() const override { return audioUpdatesCounterCounter.EventsPerSecond(); }
    void ReportAudioChange(double oldAudioTime, double newAudioTime, float timeElapsed) override;

private:
    static void ReportChange(Library::Utils::EventStatsCounter& counter, double oldAudioTime,
                             double newAudioTime, float timeElapsed);

    Library::Utils::EventStatsCounter fpsCounter;
    Library::Utils::EventStatsCounter rawAudioUpdatesCounterCounter;
    Library::Utils::EventStatsCounter audioUpdatesCounterCounter;
};

} // namespace Korvale::Tavrine::Common::Stats
