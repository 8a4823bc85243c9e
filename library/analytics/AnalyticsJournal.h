#pragma once

// The local record of everything the game reports: one JSON object per line in a file of the data
// directory ("analytics.jsonl"), each with the UTC time it was reported, so a player or developer can
// read exactly what the game would send. When a line would take the file past ROTATION_SIZE, the file
// becomes the old generation ("analytics.jsonl.1", replacing the one before) and a new file begins.
// Nothing leaves the machine. Lines are handed to a writer thread of the journal's own through
// storage reserved in advance, so reporting during play neither allocates nor touches the disk; a
// failed write is logged and dropped, and a line that finds the storage full (the disk far behind) is
// dropped and counted in the log: reporting never stops the game. Safe to call from any thread; lines
// are written whole, in call order, and all of them are written before the journal is destroyed.
// Where the platform has no threads the writer is a cooperative job, writing what is queued once per
// step between frames.

#include "engine/platform/CooperativeJob.h"
#include "engine/platform/WorkerMode.h"
#include "library/analytics/JournalLine.h"

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string_view>
#include <thread>
#include <vector>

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
    // Bytes of lines waiting for the writer; more are dropped until it catches up.
    static constexpr std::size_t QUEUE_CAPACITY = 256 * 1024;
    // {0} is the file, {1} what went wrong.
    static constexpr const char* WRITE_ERROR_FORMAT = "Unable to write the analytics journal '{0}': {1}";
    // {0} is the file, {1} how many lines.
    static constexpr const char* DROPPED_LINES_FORMAT =
        "The analytics journal '{0}' fell behind: {1} lines were dropped.";

    // `logger` may be absent; it must outlive the journal, as its writer may log until it stops.
    AnalyticsJournal(std::filesystem::path filePath, Logging::ILogger* logger,
                     std::uintmax_t rotationSize = ROTATION_SIZE,
                     Engine::WorkerMode workerMode = Engine::DefaultWorkerMode());
    // Writes every line appended, then stops the writer.
    ~AnalyticsJournal();
    AnalyticsJournal(const AnalyticsJournal&) = delete;
    AnalyticsJournal& operator=(const AnalyticsJournal&) = delete;

    const std::filesystem::path& FilePath() const { return filePath; }
    const std::filesystem::path& OldGenerationPath() const { return oldGenerationPath; }

    // Finishes `line` and queues it for the writer; never waits for the disk.
    void Append(JournalLine& line);
    // Returns once every line appended before the call has been written or has failed.
    void Flush();

private:
    void RunWriter();
    // The cooperative writer's step: false when nothing was queued.
    bool WriteQueued();
    // Writes the queued lines; `guard` holds `queueLock` on entry and on return, not while writing.
    void WriteBatch(std::unique_lock<std::mutex>& guard);
    void WriteLines(std::string_view lines);
    void WriteLine(int file, std::uintmax_t& fileSize, std::string_view line);
    int OpenFile(std::uintmax_t& fileSize);
    void ReportFailure(const std::string& reason) const;

    std::filesystem::path filePath;
    std::filesystem::path oldGenerationPath;
    std::filesystem::path folder;
    Logging::ILogger* logger;
    std::uintmax_t rotationSize;

    std::mutex queueLock;
    std::condition_variable queueChanged;
    // Both keep QUEUE_CAPACITY reserved: the writer swaps them, so neither ever grows.
    std::vector<char> queued;
    std::vector<char> writing;
    std::uint64_t appendedLines = 0;
    std::uint64_t writtenLines = 0;
    std::uint64_t droppedLines = 0;
    bool stopping = false;
    std::thread writer;
    std::unique_ptr<Engine::CooperativeJob> cooperativeWriter;
};

} // namespace Korvale::Library::Analytics
