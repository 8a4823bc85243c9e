/*
 * Builds one JournalLine per report on the stack and appends it to the journal, which the service
 * uses but does not own. Events and user properties pass only while collection is on; otherwise
 * they are dropped, not kept for later. Event records get their shape from JournalRecords, while
 * the other two kinds are put together here member by member.
 */
#include "library/analytics/JournalAnalyticsService.h"

#include "library/analytics/AnalyticsJournal.h"
#include "library/analytics/JournalLine.h"
#include "library/analytics/JournalRecords.h"
#include "library/logging/ExceptionText.h"
#include "library/utils/ExceptionUtils.h"

namespace Korvale::Library::Analytics
{

JournalAnalyticsService::JournalAnalyticsService(AnalyticsJournal* analyticsJournal)
    : journal(analyticsJournal)
{
    Utils::ExceptionUtils::AssertArgumentNotNull(journal, "journal");
}

void JournalAnalyticsService::LogEvent(std::string_view eventName,
                                       std::span<const AnalyticsParameter> parameters)
{
    if (collectionEnabled)
    {
        JournalLine line;
        JournalRecords::Event(line, EVENT_RECORD_TYPE, eventName, parameters);
        journal->Append(line);
    }
}

void JournalAnalyticsService::SetUserProperty(std::string_view name, std::string_view value)
{
    if (collectionEnabled)
    {
        JournalLine line;
        line.Text("type", USER_PROPERTY_RECORD_TYPE);
        line.Text("name", name);
        line.Text("value", value);
        journal->Append(line);
    }
}

void JournalAnalyticsService::RecordException(const std::exception& exception)
{
    // Unlike the other two reports, this one does not look at collectionEnabled, so an exception
    // is journaled even while collection is off.
    JournalLine line;
    line.Text("type", EXCEPTION_RECORD_TYPE);
    line.Text("name", Logging::ExceptionText::TypeName(exception));
    line.Text("description", Logging::ExceptionText::Describe(exception));
    journal->Append(line);
}

} // namespace Korvale::Library::Analytics
