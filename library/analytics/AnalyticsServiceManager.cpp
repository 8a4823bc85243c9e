/*
 * Creates the journal-backed service inside StartInitialization, so it can be used as soon as that
 * returns. Until the start-up has finished or been abandoned, Available throws while Service
 * merely returns null.
 */
#include "library/analytics/AnalyticsServiceManager.h"

#include "library/utils/ExceptionUtils.h"

namespace Korvale::Library::Analytics
{

AnalyticsServiceManager::AnalyticsServiceManager(AnalyticsJournal* analyticsJournal)
    : journal(analyticsJournal)
{
    Utils::ExceptionUtils::AssertArgumentNotNull(journal, "journal");
}

bool AnalyticsServiceManager::Available() const
{
    if (!initializationFinished)
    {
        throw Utils::InvalidOperationException(NOT_FINISHED_MESSAGE);
    }
    return available;
}

void AnalyticsServiceManager::StartInitialization()
{
    // An abandoned start-up counts as finished, so starting after it throws and the service stays
    // unavailable.
    if (initializationStarted || initializationFinished)
    {
        throw Utils::InvalidOperationException(ALREADY_FINISHED_MESSAGE);
    }
    initializationStarted = true;
    service.emplace(journal);
    available = true;
    initializationFinished = true;
}

void AnalyticsServiceManager::AbandonInitialization()
{
    initializationFinished = true;
}

IAnalyticsService* AnalyticsServiceManager::Service()
{
    return initializationFinished && available ? &*service : nullptr;
}

} // namespace Korvale::Library::Analytics
