#pragma once

// A log sink that keeps every message, so a test can check what was reported. It makes room for a
// whole level's messages up front: like the game's own sinks, it allocates nothing for a message
// written during play (the allocation tests count every allocation of a playing frame).

#include "engine/core/LogSink.h"

#include <cstddef>
#include <mutex>
#include <string>
#include <vector>

namespace Korvale::Testing
{

class CapturingLogSink final : public Engine::ILogSink
{
public:
    struct Entry
    {
        Engine::LogLevel level;
        std::string message;
    };

    static constexpr std::size_t RESERVED_MESSAGES = 1024;
    static constexpr std::size_t RESERVED_TEXT_BYTES = 64 * 1024;

    CapturingLogSink();
    void Write(Engine::LogLevel level, std::string_view message) override;
    std::vector<Entry> Entries() const;
    // True when some message contains `text`.
    bool Contains(std::string_view text) const;

private:
    // Where a message stands in the text of all of them.
    struct Mark
    {
        Engine::LogLevel level;
        std::size_t offset;
        std::size_t length;
    };

    std::string_view MessageAt(const Mark& mark) const
    {
        return std::string_view(text).substr(mark.offset, mark.length);
    }

    mutable std::mutex lock;
    std::string text;
    std::vector<Mark> marks;
};

} // namespace Korvale::Testing
