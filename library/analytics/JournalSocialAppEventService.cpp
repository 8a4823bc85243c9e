/*
 * Writes app events to the journal once Initialize has been called and drops those that come
 * earlier. ActivateApp takes the same path through LogAppEvent, so the same rule holds for it.
 */
#include "library/analytics/JournalSocialAppEventService.h"

#include "library/analytics/AnalyticsJournal.h"
#include "library/analytics/JournalLine.h"
#include "library/analytics/JournalRecords.h"
#include "library/utils/ExceptionUtils.h"

namespace Korvale::Library::Analytics
{

JournalSocialAppEventService::JournalSocialAppEventService(AnalyticsJournal* analyticsJournal)
    : journal(analyticsJournal)
{
    Utils::ExceptionUtils::AssertArgumentNotNull(journal, "journal");
}

void JournalSocialAppEventService::Initialize(std::function<void()> onInitialized, std::function<void(bool)>)
{
    // Set before the callback runs, because the callback may check IsInitialized and log at once,
    // as SocialSdkManager does. It runs inside this call, not later.
    initialized = true;
    if (onInitialized)
    {
        onInitialized();
    }
}

void JournalSocialAppEventService::ActivateApp()
{
    LogAppEvent(APP_ACTIVATED_EVENT_NAME, {});
}

void JournalSocialAppEventService::LogAppEvent(std::string_view eventName,
                                               std::span<const AnalyticsParameter> parameters)
{
    if (initialized)
    {
        JournalLine line;
        JournalRecords::Event(line, APP_EVENT_RECORD_TYPE, eventName, parameters);
        journal->Append(line);
    }
}

} // namespace Korvale::Library::Analytics
