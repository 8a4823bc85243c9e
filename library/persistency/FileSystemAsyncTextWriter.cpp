/*
 * Lets a single worker write texts that callers only queue. EnqueueForWrite appends and signals;
 * the worker peeks with Head, calls Write and then RemoveHead, either in RunWorker's loop on a
 * thread or one text at a time through WriteNext in a cooperative job. Suspend ends the worker
 * after a bounded drain and Resume starts a new one, so between those calls a worker exists
 * exactly while the suspended flag is clear. A failed write is reported and not tried again.
 */
#include "library/persistency/FileSystemAsyncTextWriter.h"

#include "engine/platform/ThreadName.h"
#include "library/persistency/IFileManager.h"
#include "library/persistency/ITextWriteErrorHandler.h"
#include "library/persistency/TextFileData.h"
#include "library/utils/ExceptionUtils.h"

namespace Korvale::Library::Persistency
{

using Utils::ExceptionUtils;
using Utils::InvalidOperationException;

namespace
{

constexpr const char* NOT_SUSPENDED_WITHOUT_WORKER_MESSAGE =
    "Not suspended file system writer should have worker thread assigned.";
constexpr const char* SUSPENDED_WITH_WORKER_MESSAGE =
    "Suspended file system writer should not have worker thread assigned.";

} // namespace

FileSystemAsyncTextWriter::FileSystemAsyncTextWriter(IFileManager* fileManager,
                                                     ITextWriteErrorHandler* errorHandler,
                                                     std::chrono::milliseconds drainTimeout,
                                                     Engine::WorkerMode mode)
    : errorHandler(errorHandler)
    , fileManager(fileManager)
    , workerMode(mode)
    , drainTimeout(drainTimeout)
{
    // Checked before the worker starts: a throw after that would destroy a running std::thread
    // member, which terminates the program.
    ExceptionUtils::AssertArgumentNotNull(fileManager, "fileManager");
    StartWorker();
}

FileSystemAsyncTextWriter::~FileSystemAsyncTextWriter()
{
    Quit();
}

void FileSystemAsyncTextWriter::EnqueueForWrite(std::shared_ptr<const TextFileData> textFileData)
{
    ExceptionUtils::AssertArgumentNotNull(textFileData, "textFileData");
    {
        const std::lock_guard guard(queueLock);
        queue.push_back(std::move(textFileData));
    }
    autoResetEvent.Set();
}

void FileSystemAsyncTextWriter::Suspend()
{
    // Held through the join, so a Resume on another thread cannot start a second worker while the
    // old one still drains.
    const std::lock_guard workflow(suspendWorkflowLock);
    if (Suspended())
    {
        if (HasWorker())
        {
            throw InvalidOperationException(SUSPENDED_WITH_WORKER_MESSAGE);
        }
        return;
    }
    if (!HasWorker())
    {
        throw InvalidOperationException(NOT_SUSPENDED_WITHOUT_WORKER_MESSAGE);
    }
    {
        const std::lock_guard guard(suspendedLock);
        suspended = true;
        drainDeadline = std::chrono::steady_clock::now() + drainTimeout;
    }
    if (cooperativeWorker)
    {
        // The caller drains the queue itself here; the deadline is tested only between texts, so a
        // timeout of 0 writes none.
        while (!MustStop(Head() == nullptr))
        {
            WriteNext();
        }
        cooperativeWorker.reset();
        return;
    }
    // Wakes a worker that sleeps on an empty queue; without it the join would not return.
    autoResetEvent.Set();
    workerThread.join();
    workerThread = std::thread();
}

void FileSystemAsyncTextWriter::Resume()
{
    const std::lock_guard workflow(suspendWorkflowLock);
    if (!Suspended())
    {
        if (!HasWorker())
        {
            throw InvalidOperationException(NOT_SUSPENDED_WITHOUT_WORKER_MESSAGE);
        }
        return;
    }
    if (HasWorker())
    {
        throw InvalidOperationException(SUSPENDED_WITH_WORKER_MESSAGE);
    }
    {
        const std::lock_guard guard(suspendedLock);
        suspended = false;
    }
    StartWorker();
    // A new thread waits before it looks at the queue, so texts queued during the suspension need
    // this signal.
    autoResetEvent.Set();
}

void FileSystemAsyncTextWriter::Quit()
{
    // A writer suspended when the window lost focus still holds what was queued since.
    Resume();
    // This suspension sets a fresh deadline, so texts left over from an earlier one get the full
    // drain time again.
    Suspend();
}

bool FileSystemAsyncTextWriter::Suspended() const
{
    const std::lock_guard guard(suspendedLock);
    return suspended;
}

void FileSystemAsyncTextWriter::StartWorker()
{
    if (workerMode == Engine::WorkerMode::Cooperative)
    {
        cooperativeWorker = std::make_unique<Engine::CooperativeJob>([this] { return WriteNext(); });
        return;
    }
    workerThread = std::thread([this] { RunWorker(); });
}

bool FileSystemAsyncTextWriter::HasWorker() const
{
    return workerThread.joinable() || cooperativeWorker != nullptr;
}

bool FileSystemAsyncTextWriter::MustStop(bool queueEmpty) const
{
    const std::lock_guard guard(suspendedLock);
    // With a timeout of 3000 ms, a text begun at 2900 ms is finished even if that takes until 3400
    // ms, and the one behind it stays queued.
    return suspended && (queueEmpty || std::chrono::steady_clock::now() >= drainDeadline);
}

void FileSystemAsyncTextWriter::RunWorker()
{
    Engine::SetCurrentThreadName(WORKER_THREAD_NAME);
    while (true)
    {
        // Signals can merge into one wake, so the inner loop goes on until the queue is empty.
        autoResetEvent.Wait();
        while (true)
        {
            const std::shared_ptr<const TextFileData> item = Head();
            // Tested before the empty case: a suspended worker that went back to Wait could sleep
            // on, and Suspend would hang in its join.
            if (MustStop(item == nullptr))
            {
                return;
            }
            if (item == nullptr)
            {
                break;
            }
            // The item stays at the head while it is written: a suspension leaves every later one queued.
            Write(item);
            RemoveHead(item);
        }
    }
}

bool FileSystemAsyncTextWriter::WriteNext()
{
    const std::shared_ptr<const TextFileData> item = Head();
    if (item == nullptr)
    {
        return false;
    }
    Write(item);
    RemoveHead(item);
    return true;
}

std::shared_ptr<const TextFileData> FileSystemAsyncTextWriter::Head() const
{
    const std::lock_guard guard(queueLock);
    return queue.empty() ? nullptr : queue.front();
}

void FileSystemAsyncTextWriter::RemoveHead(const std::shared_ptr<const TextFileData>& item)
{
    const std::lock_guard guard(queueLock);
    if (queue.empty())
    {
        throw InvalidOperationException("Unable to dequeue from empty queue.");
    }
    if (queue.front() != item)
    {
        throw InvalidOperationException("Unexpected dequeued item.");
    }
    queue.pop_front();
}

void FileSystemAsyncTextWriter::Write(const std::shared_ptr<const TextFileData>& item)
{
    const FileIOResult result = fileManager->WriteFile(item->FilePath(), item->TextContent(), false, true);
    if (result == FileIOResult::OK)
    {
        return;
    }
    const std::string_view errorCause = ToString(result);
    // The text's own handler hears of the failure first, then the writer's shared one; neither
    // replaces the other.
    if (item->ErrorHandler() != nullptr)
    {
        item->ErrorHandler()->HandleError(item, errorCause);
    }
    if (errorHandler != nullptr)
    {
        errorHandler->HandleError(item, errorCause);
    }
}

} // namespace Korvale::Library::Persistency
