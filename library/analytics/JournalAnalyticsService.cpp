#include "library/analytics/JournalAnalyticsService.h"

#include "library/analytics/AnalyticsJournal.h"
#include "library/analytics/JournalRecords.h"
#include "library/logging/ExceptionText.h"
#include "library/utils/ExceptionUtils.h"

#include <nlohmann/json.hpp>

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
        journal->Append(JournalRecords::Event(EVENT_RECORD_TYPE, eventName, parameters));
    }
}

void JournalAnalyticsService::SetUserProperty(std::string_view name, std::string_view value)
{
    if (collectionEnabled)
    {
        journal->Append({{"type", USER_PROPERTY_RECORD_TYPE}, {"name", name}, {"value", value}});
    }
}

void JournalAnalyticsService::RecordException(const std::exception& exception)
{
    journal->Append({{"type", EXCEPTION_RECORD_TYPE},
                     {"name", Logging::ExceptionText::TypeName(exception)},
                     {"description", Logging::ExceptionText::Describe(exception)}});
}

} // namespace Korvale::Library::Analytics
