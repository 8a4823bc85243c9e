/*
 * Polls the manager between frames and leaves it finished either way, by its own doing or by
 * abandonment.
 */
#include "library/analytics/AnalyticsServiceStartup.h"

#include "engine/core/FrameClock.h"
#include "library/analytics/IAnalyticsServiceManager.h"

namespace Korvale::Library::Analytics
{

Engine::Task AnalyticsServiceStartup::WaitForInitialization(IAnalyticsServiceManager& manager,
                                                            const Engine::IFrameClock& clock, float timeLimit)
{
    const double startTime = clock.RealTime();
    while (!manager.InitializationFinished())
    {
        // Begun at 12.0 with a limit of 5, it gives up on the first frame at 17.0 or later.
        if (clock.RealTime() - startTime >= timeLimit)
        {
            manager.AbandonInitialization();
            co_return;
        }
        co_await Engine::NextFrame{};
    }
}

} // namespace Korvale::Library::Analytics
