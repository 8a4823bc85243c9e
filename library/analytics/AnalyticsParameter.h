#pragma once

// One named parameter of a reported event: a text, or a whole number for the services' standard
// numeric parameters.

#include <cstdint>
#include <string>
#include <variant>

namespace Korvale::Library::Analytics
{

struct AnalyticsParameter
{
    std::string name;
    std::variant<std::string, std::int64_t> value;
};

} // namespace Korvale::Library::Analytics
