#include "library/utils/EventStatsCounter.h"

#include "library/utils/Exceptions.h"
#include "library/utils/MathUtils.h"

namespace Korvale::Library::Utils
{

EventStatsCounter::EventStatsCounter(float interval)
    : updateInterval(interval)
{
    // Written as negations so that a value that is not a number is refused too: it would never
    // complete an interval.
    if (!(updateInterval > MathUtils::ZERO_THRESHOLD))
    {
        throw ArgumentOutOfRangeException("updateInterval");
    }
}

bool EventStatsCounter::UpdateTimeElapsed(float timeDelta)
{
    if (!(timeDelta >= 0.0F))
    {
        throw ArgumentOutOfRangeException("timeDelta");
    }
    timeElapsed += timeDelta;
    if (timeElapsed < updateInterval)
    {
        return false;
    }
    lastEventsPerSecond = static_cast<float>(eventsCount) / timeElapsed;
    eventsCount = 0;
    timeElapsed = 0.0F;
    return true;
}

} // namespace Korvale::Library::Utils
