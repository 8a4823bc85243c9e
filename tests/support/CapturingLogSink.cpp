/*
 * Messages are stored end to end in one string, with a mark for each that gives its level and
 * place. Readers cut them out again under the lock that Write takes.
 */
#include "support/CapturingLogSink.h"

namespace Korvale::Testing
{

CapturingLogSink::CapturingLogSink()
{
    text.reserve(RESERVED_TEXT_BYTES);
    marks.reserve(RESERVED_MESSAGES);
}

void CapturingLogSink::Write(Engine::LogLevel level, std::string_view message)
{
    const std::lock_guard guard(lock);
    // The mark must come before the append, as its offset is the old text size: after "abc", the
    // message "de" gets offset 3 and length 2.
    marks.push_back({level, text.size(), message.size()});
    text.append(message);
}

std::vector<CapturingLogSink::Entry> CapturingLogSink::Entries() const
{
    const std::lock_guard guard(lock);
    std::vector<Entry> entries;
    entries.reserve(marks.size());
    for (const Mark& mark : marks)
    {
        entries.push_back({mark.level, std::string(MessageAt(mark))});
    }
    return entries;
}

bool CapturingLogSink::Contains(std::string_view wanted) const
{
    const std::lock_guard guard(lock);
    // Searching message by message keeps a match from spanning two neighbours.
    for (const Mark& mark : marks)
    {
        if (MessageAt(mark).find(wanted) != std::string_view::npos)
        {
            return true;
        }
    }
    return false;
}

} // namespace Korvale::Testing
