#pragma once

// The shape of an event in the analytics journal, shared by the analytics service and the social
// app-event layer: {"type":…,"name":…,"parameters":{name: text or number, …}}.

#include "library/analytics/AnalyticsParameter.h"

#include <span>
#include <string_view>

namespace Korvale::Library::Analytics
{

class JournalLine;

class JournalRecords
{
public:
    static void Event(JournalLine& line, std::string_view recordType, std::string_view eventName,
                      std::span<const AnalyticsParameter> parameters);
};

} // namespace Korvale::Library::Analytics
