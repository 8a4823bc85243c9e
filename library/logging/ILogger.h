#pragma once

// The one channel for the game's diagnostic messages. Formats use numbered placeholders ({0}, {1});
// the shipped game wires in the logger that discards everything.

#include <exception>
#include <initializer_list>
#include <string_view>

namespace Korvale::Library::Logging
{

class ILogger
{
public:
    using FormatArgs = std::initializer_list<std::string_view>;

    virtual ~ILogger() = default;

    virtual void Log(std::string_view message) = 0;
    virtual void LogFormat(std::string_view format, FormatArgs args) = 0;
    virtual void LogError(std::string_view errorMessage) = 0;
    virtual void LogErrorFormat(std::string_view format, FormatArgs args) = 0;
    // An error line "{0} {1}" with the message and the failure's full text.
    virtual void LogException(std::string_view message, const std::exception& ex) = 0;
    virtual void LogWarning(std::string_view warning) = 0;
};

} // namespace Korvale::Library::Logging
