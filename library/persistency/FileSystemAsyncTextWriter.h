#pragma once

// The background writer: one worker thread, "FileSaverWorker", writes the queued texts one after
// another in queue order, so the frame loop never waits for storage. Where the platform has no
// threads the worker is a cooperative job instead, writing one text per step between frames. Suspend (the
// system pauses the game) first lets the worker perform the writes already queued, for at most the drain
// timeout, and then stops it; writes queued while suspended wait for Resume, or for Quit, which writes them
// too.
//
// Locks: `queueLock` guards the queue and is held for one append, peek or removal only, never during
// a write; `suspendedLock` guards the suspension flag and its drain deadline; `suspendWorkflowLock`
// makes Suspend and Resume exclusive and may be held while `suspendedLock` is taken. The worker never
// takes `suspendWorkflowLock`, so queuing is not blocked by a suspension in progress.

#include "engine/platform/AutoResetEvent.h"
#include "engine/platform/CooperativeJob.h"
#include "engine/platform/WorkerMode.h"
#include "library/persistency/IAsyncTextWriter.h"

#include <chrono>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>

namespace Korvale::Library::Persistency
{

class IFileManager;
class ITextWriteErrorHandler;

class FileSystemAsyncTextWriter final : public IAsyncTextWriter
{
public:
    static constexpr const char* WORKER_THREAD_NAME = "FileSaverWorker";
    // Phones give an application a few seconds once it is sent to the background; what is queued by
    // then is written within this time after Suspend, the write in progress always completes.
    static constexpr std::chrono::milliseconds DRAIN_TIMEOUT{3000};

    // Starts the worker at once. `errorHandler` may be absent.
    FileSystemAsyncTextWriter(IFileManager* fileManager, ITextWriteErrorHandler* errorHandler,
                              std::chrono::milliseconds drainTimeout = DRAIN_TIMEOUT,
                              Engine::WorkerMode workerMode = Engine::DefaultWorkerMode());
    // Quits.
    ~FileSystemAsyncTextWriter() override;
    FileSystemAsyncTextWriter(const FileSystemAsyncTextWriter&) = delete;
    FileSystemAsyncTextWriter& operator=(const FileSystemAsyncTextWriter&) = delete;

    void EnqueueForWrite(std::shared_ptr<const TextFileData> textFileData) override;
    // Does nothing when already suspended.
    void Suspend() override;
    // Does nothing when running.
    void Resume() override;
    // The game ends: everything queued, also while suspended, is written within the drain timeout,
    // and the writer is left suspended.
    void Quit();

    bool Suspended() const;

private:
    void StartWorker();
    bool HasWorker() const;
    void RunWorker();
    // Writes the text at the head of the queue and then removes it; false when the queue is empty.
    bool WriteNext();
    std::shared_ptr<const TextFileData> Head() const;
    void RemoveHead(const std::shared_ptr<const TextFileData>& item);
    // True when the worker must end: suspended, and nothing is left to write or the drain time is over.
    bool MustStop(bool queueEmpty) const;
    void Write(const std::shared_ptr<const TextFileData>& item);

    mutable std::mutex queueLock;
    std::mutex suspendWorkflowLock;
    mutable std::mutex suspendedLock;
    std::deque<std::shared_ptr<const TextFileData>> queue;
    ITextWriteErrorHandler* errorHandler;
    IFileManager* fileManager;
    Engine::AutoResetEvent autoResetEvent;
    // Not joinable while suspended.
    std::thread workerThread;
    // In cooperative mode, present while not suspended.
    std::unique_ptr<Engine::CooperativeJob> cooperativeWorker;
    Engine::WorkerMode workerMode;
    bool suspended = false;
    std::chrono::steady_clock::time_point drainDeadline;
    std::chrono::milliseconds drainTimeout;
};

} // namespace Korvale::Library::Persistency
