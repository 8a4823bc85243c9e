#pragma once

// The logger of the shipped game: every message is discarded.

#include "library/logging/ILogger.h"

namespace Korvale::Library::Logging
{

class DisabledLogger final : public ILogger
{
public:
    void Log(std::string_view) override {}
    void LogFormat(std::string_view, FormatArgs) override {}
    void LogError(std::string_view) override {}
    void LogErrorFormat(std::string_view, FormatArgs) override {}
    void LogException(std::string_view, const std::exception&) override {}
    void LogWarning(std::string_view) override {}
};

} // namespace Korvale::Library::Logging
