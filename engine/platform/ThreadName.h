#pragma once

// Names the calling thread, so debuggers, profilers and crash reports show what it is for.

#include <string_view>

namespace Korvale::Engine
{

void SetCurrentThreadName(std::string_view name);

} // namespace Korvale::Engine
