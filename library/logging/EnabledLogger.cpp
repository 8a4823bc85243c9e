/*
 * Turns each message into one prefixed line and passes it to a single writing method, which alone
 * touches the stream and takes the lock. The format variants fill their placeholders beforehand,
 * so that work happens outside the lock.
 */
#include "library/logging/EnabledLogger.h"

#include "library/logging/ExceptionText.h"
#include "library/logging/MessageFormat.h"

#include <iostream>
#include <string>

namespace Korvale::Library::Logging
{

EnabledLogger::EnabledLogger()
    : EnabledLogger(std::cerr)
{
}

EnabledLogger::EnabledLogger(std::ostream& stream)
    : output(stream)
{
}

void EnabledLogger::Log(std::string_view message)
{
    WriteLine(INFO_PREFIX, message);
}

void EnabledLogger::LogFormat(std::string_view format, FormatArgs args)
{
    WriteLine(INFO_PREFIX, MessageFormat::Fill(format, args));
}

void EnabledLogger::LogError(std::string_view errorMessage)
{
    WriteLine(ERROR_PREFIX, errorMessage);
}

void EnabledLogger::LogErrorFormat(std::string_view format, FormatArgs args)
{
    WriteLine(ERROR_PREFIX, MessageFormat::Fill(format, args));
}

void EnabledLogger::LogException(std::string_view message, const std::exception& ex)
{
    const std::string description = ExceptionText::Describe(ex);
    WriteLine(ERROR_PREFIX, MessageFormat::Fill(EXCEPTION_ERROR_FORMAT, {message, description}));
}

void EnabledLogger::LogWarning(std::string_view warning)
{
    WriteLine(WARNING_PREFIX, warning);
}

void EnabledLogger::WriteLine(const char* prefix, std::string_view text)
{
    // The whole line is built before the lock is taken, so the lock covers just one insertion and
    // flush, and lines logged through this object from different threads do not interleave.
    std::string line(prefix);
    line.append(text);
    line.push_back('\n');
    const std::lock_guard guard(outputLock);
    output << line << std::flush;
}

} // namespace Korvale::Library::Logging
