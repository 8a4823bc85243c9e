#pragma once

// Runs the tasks of the game on the main thread: the launcher's frame calls ResumeTasks after the
// clock has advanced and ResumeEndOfFrameTasks after rendering. A task belongs to an owner (a scene
// object) and ends with it. The records of ended tasks are kept for the next ones, so that starting and
// ending tasks in play allocates nothing beyond what the task's frame needs.

#include "engine/core/Task.h"

#include <memory>
#include <string>
#include <vector>

namespace Korvale::Engine
{

class IFrameClock;
class ILogSink;

enum class TaskWait
{
    None,
    NextFrame,
    EndOfFrame,
    GameSeconds,
    RealSeconds,
    Operation,
};

// The scheduler's bookkeeping for one started task; reached by the awaitables through the promise.
struct TaskRecord
{
    class TaskScheduler* scheduler = nullptr;
    Task root;
    const void* owner = nullptr;
    std::coroutine_handle<> leaf;
    TaskWait wait = TaskWait::None;
    long long notBeforeFrame = 0;
    double wakeAt = 0.0;
    const IAsyncOperation* operation = nullptr;
    bool finished = false;
    bool cancelled = false;
};

class TaskScheduler
{
public:
    // Tasks that can run at once before the scheduler's lists grow.
    static constexpr std::size_t RESERVED_TASKS = 64;
    static constexpr std::size_t SPARE_RECORDS = 16;

    TaskScheduler(const IFrameClock& clock, ILogSink& log);
    ~TaskScheduler();
    TaskScheduler(const TaskScheduler&) = delete;
    TaskScheduler& operator=(const TaskScheduler&) = delete;

    // Runs the task at once until its first wait; `owner` ends it when cancelled. An exception that
    // escapes a task is logged and ends that task only.
    void Start(Task task, const void* owner);
    // Ends every task of the owner; their frames are destroyed at the next safe moment and they never
    // resume again.
    void CancelOwnedBy(const void* owner);
    // Runs the task to its end within this call, every frame or time wait of it counting as passed at
    // once: for work that normally spreads over frames and is needed now. Its failure is thrown from
    // here; a wait for an operation is an invalid use (std::logic_error), as nothing would complete it.
    void RunToEnd(Task task);
    void ResumeTasks();
    void ResumeEndOfFrameTasks();
    std::size_t RunningCount() const;

    // Used by the awaitables.
    void Suspend(Task::Handle handle, TaskWait wait, double seconds, const IAsyncOperation* operation);

private:
    bool IsReady(const TaskRecord& record, bool endOfFrame) const;
    void Resume(TaskRecord& record);
    void Sweep();

    const IFrameClock& clock;
    ILogSink& log;
    std::vector<std::unique_ptr<TaskRecord>> records;
    // Swept out of `records`, their frames being destroyed.
    std::vector<std::unique_ptr<TaskRecord>> ended;
    std::vector<std::unique_ptr<TaskRecord>> spareRecords;
    bool inEndOfFramePass = false;
    int resumeDepth = 0;
};

} // namespace Korvale::Engine
