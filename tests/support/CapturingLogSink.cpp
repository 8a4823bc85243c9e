#include "support/CapturingLogSink.h"

namespace Korvale::Testing
{

void CapturingLogSink::Write(Engine::LogLevel level, std::string_view message)
{
    const std::lock_guard guard(lock);
    entries.push_back({level, std::string(message)});
}

std::vector<CapturingLogSink::Entry> CapturingLogSink::Entries() const
{
    const std::lock_guard guard(lock);
    return entries;
}

bool CapturingLogSink::Contains(std::string_view text) const
{
    const std::lock_guard guard(lock);
    for (const auto& entry : entries)
    {
        if (entry.message.find(text) != std::string::npos)
        {
            return true;
        }
    }
    return false;
}

} // namespace Korvale::Testing
