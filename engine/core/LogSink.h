#pragma once

// Where the engine reports problems it recovers from (a missing resource, a failed device). The game
// routes it into its own logger; the launcher's default writes to standard error.

#include <string_view>

namespace Korvale::Engine
{

enum class LogLevel
{
    Info,
    Warning,
    Error,
};

class ILogSink
{
public:
    virtual ~ILogSink() = default;
    virtual void Write(LogLevel level, std::string_view message) = 0;
};

class StderrLogSink final : public ILogSink
{
public:
    explicit StderrLogSink(LogLevel minimumLevel = LogLevel::Warning)
        : minimum(minimumLevel)
    {
    }
    void Write(LogLevel level, std::string_view message) override;

private:
    LogLevel minimum;
};

} // namespace Korvale::Engine
