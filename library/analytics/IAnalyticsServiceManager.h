#pragma once

// The start-up of the analytics service: started once by the loading sequence, finished when the
// service has checked that it can run, and then either available or not for the whole run. A
// start-up that does not finish in time can be abandoned, so the game never waits on it for ever.

namespace Korvale::Library::Analytics
{

class IAnalyticsService;

class IAnalyticsServiceManager
{
public:
    static constexpr const char* NOT_FINISHED_MESSAGE = "Initialization not finished.";
    static constexpr const char* ALREADY_FINISHED_MESSAGE = "Initialization already finished.";

    virtual ~IAnalyticsServiceManager() = default;

    virtual bool InitializationFinished() const = 0;
    // Before the start-up has finished, an invalid-operation failure "Initialization not finished.".
    virtual bool Available() const = 0;
    // A second call is an invalid-operation failure.
    virtual void StartInitialization() = 0;
    // Finishes a start-up that has not finished, with the service unavailable for the run; an answer
    // of the service that comes later changes nothing. Once finished, does nothing.
    virtual void AbandonInitialization() = 0;
    // The service while available, otherwise none.
    virtual IAnalyticsService* Service() = 0;
};

} // namespace Korvale::Library::Analytics
