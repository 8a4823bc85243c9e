#pragma once

// The local record of everything the game reports: one JSON object per line in a file of the data
// directory ("analytics.jsonl"), each with the UTC time it was written, so a player or developer can
// read exactly what the game would send. When a line would take the file past ROTATION_SIZE, the file
// becomes the old generation ("analytics.jsonl.1", replacing the one before) and a new file begins.
// Nothing leaves the machine. A failed write is logged and dropped: reporting never stops the game.
// Safe to call from any thread; appends are written whole, in call order.

#include <cstdint>
#include <filesystem>
#include <mutex>
#include <nlohmann/json_fwd.hpp>

namespace Korvale::Library::Logging
{
class ILogger;
}

namespace Korvale::Library::Analytics
{

class AnalyticsJournal
{
public:
    static constexpr const char* FILE_NAME = "analytics.jsonl";
    static constexpr const char* OLD_GENERATION_SUFFIX = ".1";
    static constexpr std::uintmax_t ROTATION_SIZE = 1024 * 1024;
    // {0} is the file, {1} what went wrong.
    static constexpr const char* WRITE_ERROR_FORMAT = "Unable to write the analytics journal '{0}': {1}";

    // `logger` may be absent.
    AnalyticsJournal(std::filesystem::path filePath, Logging::ILogger* logger,
                     std::uintmax_t rotationSize = ROTATION_SIZE);

    const std::filesystem::path& FilePath() const { return filePath; }
    std::filesystem::path OldGenerationPath() const;

    // Writes `record` (a JSON object) as one line, with a "time" member first.
    void Append(const nlohmann::ordered_json& record);

private:
    void RotateIfNeeded(std::uintmax_t lineSize);
    void ReportFailure(const std::string& reason) const;

    std::mutex fileLock;
    std::filesystem::path filePath;
    Logging::ILogger* logger;
    std::uintmax_t rotationSize;
};

} // namespace Korvale::Library::Analytics
