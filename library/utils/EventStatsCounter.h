#pragma once

// Counts events (frames, audio buffers) and turns them into a rate once per interval, for the
// developer overlay and the statistics.

namespace Korvale::Library::Utils
{

class EventStatsCounter
{
public:
    // `updateInterval` in seconds must be above 0.001.
    explicit EventStatsCounter(float updateInterval);

    void ReportEvent() { ++eventsCount; }
    // Adds `timeDelta` seconds; when the interval is complete, computes the rate over the whole time
    // elapsed, starts a new interval and returns true.
    bool UpdateTimeElapsed(float timeDelta);
    // The rate of the last completed interval; 0 until one completes.
    float EventsPerSecond() const { return lastEventsPerSecond; }

private:
    float updateInterval;
    int eventsCount = 0;
    float timeElapsed = 0.0F;
    float lastEventsPerSecond = 0.0F;
};

} // namespace Korvale::Library::Utils
