#pragma once

// One named parameter of a reported event: a text, or a whole number for the services' standard
// numeric parameters. It refers to its caller's texts, which a service reads during the report only.

#include <cstdint>
#include <string_view>
#include <variant>

namespace Korvale::Library::Analytics
{

struct AnalyticsParameter
{
    std::string_view name;
    std::variant<std::string_view, std::int64_t> value;
};

} // namespace Korvale::Library::Analytics
