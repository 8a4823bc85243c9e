/*
 * Tracks only whether the start-up has ended, since no service ever exists. Callers must still
 * start or abandon it before asking Available, which throws until then and answers false
 * afterwards.
 */
#include "library/analytics/DisabledAnalyticsServiceManager.h"

#include "library/utils/Exceptions.h"

namespace Korvale::Library::Analytics
{

bool DisabledAnalyticsServiceManager::Available() const
{
    if (!initializationFinished)
    {
        throw Utils::InvalidOperationException(NOT_FINISHED_MESSAGE);
    }
    return false;
}

void DisabledAnalyticsServiceManager::StartInitialization()
{
    if (initializationFinished)
    {
        throw Utils::InvalidOperationException(ALREADY_FINISHED_MESSAGE);
    }
    initializationFinished = true;
}

} // namespace Korvale::Library::Analytics
