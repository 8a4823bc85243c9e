#pragma once

// A log sink that keeps every message, so a test can check what was reported.

#include "engine/core/LogSink.h"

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

    void Write(Engine::LogLevel level, std::string_view message) override;
    std::vector<Entry> Entries() const;
    // True when some message contains `text`.
    bool Contains(std::string_view text) const;

private:
    mutable std::mutex lock;
    std::vector<Entry> entries;
};

} // namespace Korvale::Testing
