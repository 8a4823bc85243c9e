/*
 * Writes an event's type, name and parameters into a line that the caller owns and appends, with
 * std::visit choosing text or number by what each parameter holds.
 */
#include "library/analytics/JournalRecords.h"

#include "library/analytics/JournalLine.h"

namespace Korvale::Library::Analytics
{
namespace
{

struct ParameterWriter
{
    JournalLine& line;
    std::string_view name;

    void operator()(std::string_view value) const { line.Text(name, value); }
    void operator()(std::int64_t value) const { line.Number(name, value); }
};

} // namespace

void JournalRecords::Event(JournalLine& line, std::string_view recordType, std::string_view eventName,
                           std::span<const AnalyticsParameter> parameters)
{
    line.Text("type", recordType);
    line.Text("name", eventName);
    // Opened even without parameters, so such an event still carries an empty object.
    line.OpenObject("parameters");
    for (const AnalyticsParameter& parameter : parameters)
    {
        std::visit(ParameterWriter{line, parameter.name}, parameter.value);
    }
    line.CloseObject();
}

} // namespace Korvale::Library::Analytics
