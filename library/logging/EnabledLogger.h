#pragma once

// The logger of development runs (`--verbose`): every message becomes one line on standard error (or
// the stream given), marked with its level. Safe to call from any thread: the background writer logs
// its failures from its own.

#include "library/logging/ILogger.h"

#include <mutex>
#include <ostream>

namespace Korvale::Library::Logging
{

class EnabledLogger final : public ILogger
{
public:
    // The message, then the failure's full text.
    static constexpr const char* EXCEPTION_ERROR_FORMAT = "{0} {1}";
    static constexpr const char* INFO_PREFIX = "[info] ";
    static constexpr const char* WARNING_PREFIX = "[warning] ";
    static constexpr const char* ERROR_PREFIX = "[error] ";

    // Writes to standard error.
    EnabledLogger();
    explicit EnabledLogger(std::ostream& output);

    void Log(std::string_view message) override;
    void LogFormat(std::string_view format, FormatArgs args) override;
    void LogError(std::string_view errorMessage) override;
    void LogErrorFormat(std::string_view format, FormatArgs args) override;
    void LogException(std::string_view message, const std::exception& ex) override;
    void LogWarning(std::string_view warning) override;

private:
    void WriteLine(const char* prefix, std::string_view text);

    std::mutex outputLock;
    std::ostream& output;
};

} // namespace Korvale::Library::Logging
