/*
 * Prints messages at or above a minimum level to standard error.
 */
#include "engine/core/LogSink.h"

#include <cstdio>

namespace Korvale::Engine
{

void StderrLogSink::Write(LogLevel level, std::string_view message)
{
    // Relies on LogLevel listing its values from mildest to gravest.
    if (level < minimum)
    {
        return;
    }
    const char* prefix =
        level == LogLevel::Error ? "error" : (level == LogLevel::Warning ? "warning" : "info");
    // A view need not end in a null, so its length goes along.
    std::fprintf(stderr, "tavrine: %s: %.*s\n", prefix, static_cast<int>(message.size()), message.data());
}

} // namespace Korvale::Engine
