#include "library/analytics/AnalyticsJournal.h"

#include "library/logging/ILogger.h"

#include <chrono>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <nlohmann/json.hpp>
#include <system_error>

namespace Korvale::Library::Analytics
{
namespace
{

std::string UtcTimestamp()
{
    const auto now = std::chrono::system_clock::now();
    const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
    const auto milliseconds =
        std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
    std::tm utc{};
    gmtime_r(&seconds, &utc);
    char text[32];
    const std::size_t length = std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S", &utc);
    std::snprintf(text + length, sizeof text - length, ".%03dZ", static_cast<int>(milliseconds));
    return text;
}

} // namespace

AnalyticsJournal::AnalyticsJournal(std::filesystem::path path, Logging::ILogger* journalLogger,
                                   std::uintmax_t maximumSize)
    : filePath(std::move(path))
    , logger(journalLogger)
    , rotationSize(maximumSize)
{
}

std::filesystem::path AnalyticsJournal::OldGenerationPath() const
{
    std::filesystem::path old = filePath;
    old += OLD_GENERATION_SUFFIX;
    return old;
}

void AnalyticsJournal::Append(const nlohmann::ordered_json& record)
{
    nlohmann::ordered_json line = {{"time", UtcTimestamp()}};
    for (const auto& [name, value] : record.items())
    {
        line[name] = value;
    }
    // Reported texts may come from anywhere (file names, failure messages): bytes that are not UTF-8
    // are replaced rather than allowed to fail the report.
    std::string text = line.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
    text.push_back('\n');

    const std::lock_guard guard(fileLock);
    RotateIfNeeded(text.size());
    std::error_code error;
    if (filePath.has_parent_path())
    {
        std::filesystem::create_directories(filePath.parent_path(), error);
    }
    std::ofstream file(filePath, std::ios::binary | std::ios::app);
    file.write(text.data(), static_cast<std::streamsize>(text.size()));
    file.flush();
    if (!file)
    {
        ReportFailure(error ? error.message() : "the file could not be opened or written");
    }
}

void AnalyticsJournal::RotateIfNeeded(std::uintmax_t lineSize)
{
    std::error_code error;
    const std::uintmax_t size = std::filesystem::file_size(filePath, error);
    if (error || size == 0 || size + lineSize <= rotationSize)
    {
        return;
    }
    std::filesystem::rename(filePath, OldGenerationPath(), error);
    if (error)
    {
        ReportFailure(error.message());
    }
}

void AnalyticsJournal::ReportFailure(const std::string& reason) const
{
    if (logger != nullptr)
    {
        logger->LogErrorFormat(WRITE_ERROR_FORMAT, {filePath.string(), reason});
    }
}

} // namespace Korvale::Library::Analytics
