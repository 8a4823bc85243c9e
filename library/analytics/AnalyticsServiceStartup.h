#pragma once

// The loading sequence's wait for the analytics service's start-up, with a time limit: a service that
// never answers must not keep the game on its loading screen. Past the limit the start-up is
// abandoned, so the tracker finds the service unavailable and reports nothing for the run.

#include "engine/core/Task.h"

namespace Korvale::Engine
{
class IFrameClock;
}

namespace Korvale::Library::Analytics
{

class IAnalyticsServiceManager;

class AnalyticsServiceStartup
{
public:
    // Seconds of real time.
    static constexpr float TIME_LIMIT = 5.0F;

    // Started after StartInitialization. Ends as soon as the start-up has finished (at once when it
    // already has), checking once per frame; or, once `timeLimit` seconds of real time have passed,
    // abandons it and ends. The manager and the clock must outlive the task.
    static Engine::Task WaitForInitialization(IAnalyticsServiceManager& manager,
                                              const Engine::IFrameClock& clock, float timeLimit = TIME_LIMIT);
};

} // namespace Korvale::Library::Analytics
