/*
 * Moves finished lines from callers to a file through two swapped buffers: Append fills one under
 * the lock while the writer empties the other without it. A thread or a cooperative job drives the
 * same WriteBatch, which splits the batch into lines, rotates the file between them and reports
 * failures to the logger. Counters of appended and written lines let Flush know when its lines are
 * done.
 */
#include "library/analytics/AnalyticsJournal.h"

#include "library/logging/ILogger.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace Korvale::Library::Analytics
{
namespace
{

std::string ErrorText(int error)
{
    return std::error_code(error, std::generic_category()).message();
}

} // namespace

AnalyticsJournal::AnalyticsJournal(std::filesystem::path path, Logging::ILogger* journalLogger,
                                   std::uintmax_t maximumSize, Engine::WorkerMode workerMode)
    : filePath(std::move(path))
    , oldGenerationPath(std::filesystem::path(filePath) += OLD_GENERATION_SUFFIX)
    , folder(filePath.parent_path())
    , logger(journalLogger)
    , rotationSize(maximumSize)
{
    queued.reserve(QUEUE_CAPACITY);
    writing.reserve(QUEUE_CAPACITY);
    if (workerMode == Engine::WorkerMode::Cooperative)
    {
        cooperativeWriter = std::make_unique<Engine::CooperativeJob>([this] { return WriteQueued(); });
        return;
    }
    // Started last, since the thread may swap the buffers at once and both must have their storage
    // by then.
    writer = std::thread([this] { RunWriter(); });
}

AnalyticsJournal::~AnalyticsJournal()
{
    if (cooperativeWriter)
    {
        cooperativeWriter->RunUntilIdle();
        return;
    }
    {
        // Set under the lock so the writer cannot miss it between testing its condition and going
        // to sleep.
        const std::lock_guard guard(queueLock);
        stopping = true;
    }
    queueChanged.notify_all();
    writer.join();
}

void AnalyticsJournal::Append(JournalLine& line)
{
    const std::string_view text = line.Finish();
    {
        const std::lock_guard guard(queueLock);
        // A line is taken whole or not at all: with 262,000 of 262,144 bytes queued, 144 more fit
        // and 145 are dropped. The count is logged with the next batch.
        if (queued.size() + text.size() > QUEUE_CAPACITY)
        {
            ++droppedLines;
            return;
        }
        queued.insert(queued.end(), text.begin(), text.end());
        ++appendedLines;
    }
    queueChanged.notify_all();
}

void AnalyticsJournal::Flush()
{
    if (cooperativeWriter)
    {
        cooperativeWriter->RunUntilIdle();
        return;
    }
    std::unique_lock guard(queueLock);
    // Lines appended after this point do not prolong the wait, and dropped lines are not in the
    // count, so they cannot block it.
    const std::uint64_t target = appendedLines;
    queueChanged.wait(guard, [&] { return writtenLines >= target; });
}

void AnalyticsJournal::RunWriter()
{
    std::unique_lock guard(queueLock);
    while (true)
    {
        queueChanged.wait(guard, [this] { return stopping || !queued.empty() || droppedLines > 0; });
        // Reached with nothing to do only when stopping, so lines queued before the stop are still
        // written.
        if (queued.empty() && droppedLines == 0)
        {
            return;
        }
        WriteBatch(guard);
    }
}

bool AnalyticsJournal::WriteQueued()
{
    std::unique_lock guard(queueLock);
    if (queued.empty() && droppedLines == 0)
    {
        return false;
    }
    WriteBatch(guard);
    return true;
}

void AnalyticsJournal::WriteBatch(std::unique_lock<std::mutex>& guard)
{
    // `writing` was cleared after the last batch, so the swap leaves `queued` empty with its full
    // capacity, and Append can go on during the disk work.
    queued.swap(writing);
    // Taken in the same locked stretch as the swap, so it covers exactly the lines up to the end
    // of this batch and none appended during the write.
    const std::uint64_t batch = appendedLines;
    const std::uint64_t dropped = droppedLines;
    droppedLines = 0;
    guard.unlock();
    if (dropped > 0 && logger != nullptr)
    {
        logger->LogErrorFormat(DROPPED_LINES_FORMAT, {filePath.string(), std::to_string(dropped)});
    }
    WriteLines({writing.data(), writing.size()});
    writing.clear();
    guard.lock();
    // Advances even when the write failed; otherwise Flush would wait for ever on a bad disk.
    writtenLines = batch;
    queueChanged.notify_all();
}

void AnalyticsJournal::WriteLines(std::string_view lines)
{
    if (lines.empty())
    {
        return;
    }
    std::uintmax_t fileSize = 0;
    int file = OpenFile(fileSize);
    if (file < 0)
    {
        return;
    }
    while (!lines.empty())
    {
        // Relies on each line ending in a newline, which `end` includes. Without one, npos + 1
        // wraps to 0 and the loop would not advance.
        const std::size_t end = lines.find('\n') + 1;
        const std::string_view line = lines.substr(0, end);
        lines.remove_prefix(end);
        // With a limit of 1,048,576 and a file of 1,048,500 bytes, a 76-byte line still fits and a
        // 77-byte one rotates. An empty file takes a line of any length, as rotating it would gain
        // nothing.
        if (fileSize > 0 && fileSize + line.size() > rotationSize)
        {
            ::close(file);
            // If the rename fails, the same file is reopened below and grows past the limit, and
            // the next line tries again.
            if (std::rename(filePath.c_str(), oldGenerationPath.c_str()) != 0)
            {
                ReportFailure(ErrorText(errno));
            }
            file = OpenFile(fileSize);
            if (file < 0)
            {
                return;
            }
        }
        WriteLine(file, fileSize, line);
    }
    ::close(file);
}

void AnalyticsJournal::WriteLine(int file, std::uintmax_t& fileSize, std::string_view line)
{
    while (!line.empty())
    {
        // A write may take only part of the line, so the loop goes on with the remainder.
        const ssize_t written = ::write(file, line.data(), line.size());
        if (written < 0 && errno == EINTR)
        {
            continue;
        }
        // Zero counts as a failure too, or the loop could spin without progress. Only this line is
        // given up; the caller goes on to the next.
        if (written <= 0)
        {
            ReportFailure(written < 0 ? ErrorText(errno) : "nothing could be written");
            return;
        }
        line.remove_prefix(static_cast<std::size_t>(written));
        fileSize += static_cast<std::uintmax_t>(written);
    }
}

// Opened for each batch, so a journal that was moved or removed meanwhile starts anew at its path.
int AnalyticsJournal::OpenFile(std::uintmax_t& fileSize)
{
    std::error_code error;
    if (!folder.empty() && !std::filesystem::is_directory(folder, error))
    {
        // An error here is not reported, because the open that follows then fails and gives its
        // own reason.
        std::filesystem::create_directories(folder, error);
    }
    // Opening never waits: a pipe at the journal's path that nobody reads is a failed write, not a
    // writer stuck for ever and a game that cannot quit. Writes then wait as usual.
    const int file = ::open(filePath.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NONBLOCK, 0644);
    if (file < 0)
    {
        ReportFailure(ErrorText(errno));
        return -1;
    }
    ::fcntl(file, F_SETFL, ::fcntl(file, F_GETFL) & ~O_NONBLOCK);
    struct stat status
    {
    };
    // Starts from the size on disk, so content from earlier runs counts towards rotation. An
    // unreadable size counts as 0.
    fileSize = ::fstat(file, &status) == 0 ? static_cast<std::uintmax_t>(status.st_size) : 0;
    return file;
}

void AnalyticsJournal::ReportFailure(const std::string& reason) const
{
    if (logger != nullptr)
    {
        logger->LogErrorFormat(WRITE_ERROR_FORMAT, {filePath.string(), reason});
    }
}

} // namespace Korvale::Library::Analytics
