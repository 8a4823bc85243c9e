#include "library/analytics/JournalRecords.h"

#include <nlohmann/json.hpp>

namespace Korvale::Library::Analytics
{

nlohmann::ordered_json JournalRecords::Event(std::string_view recordType, std::string_view eventName,
                                             std::span<const AnalyticsParameter> parameters)
{
    nlohmann::ordered_json values = nlohmann::ordered_json::object();
    for (const AnalyticsParameter& parameter : parameters)
    {
        std::visit([&](const auto& value) { values[parameter.name] = value; }, parameter.value);
    }
    return {{"type", recordType}, {"name", eventName}, {"parameters", std::move(values)}};
}

} // namespace Korvale::Library::Analytics
