/*
 * Keeps a record for each started task and resumes the coroutine that record names as its leaf,
 * the innermost one waiting. A wait comes in through Suspend, which notes its kind and the
 * earliest frame; the two passes of a frame then ask IsReady and call Resume. Finished and
 * cancelled records stay in the list until Sweep, which destroys their frames only while no task
 * runs and keeps the emptied records for later starts. Nothing here locks, so calls belong on the
 * main thread.
 */
#include "engine/core/TaskScheduler.h"

#include "engine/core/AsyncOperation.h"
#include "engine/core/FrameClock.h"
#include "engine/core/LogSink.h"

#include <algorithm>
#include <stdexcept>
#include <string>

namespace Korvale::Engine
{

TaskScheduler::TaskScheduler(const IFrameClock& frameClock, ILogSink& logSink)
    : clock(frameClock)
    , log(logSink)
{
    records.reserve(RESERVED_TASKS);
    ended.reserve(RESERVED_TASKS);
    spareRecords.reserve(RESERVED_TASKS);
    for (std::size_t i = 0; i < SPARE_RECORDS; ++i)
    {
        spareRecords.push_back(std::make_unique<TaskRecord>());
    }
}

TaskScheduler::~TaskScheduler() = default;

void TaskScheduler::Start(Task task, const void* owner)
{
    if (!task.IsValid() || task.IsDone())
    {
        return;
    }
    std::unique_ptr<TaskRecord> record;
    if (spareRecords.empty())
    {
        record = std::make_unique<TaskRecord>();
    }
    else
    {
        record = std::move(spareRecords.back());
        spareRecords.pop_back();
    }
    record->scheduler = this;
    record->owner = owner;
    record->leaf = task.GetHandle();
    // Must be set before the first resume, or the task's first wait finds no scheduler and throws.
    task.GetHandle().promise().record = record.get();
    record->root = std::move(task);
    // The pointer moves into the list, which may grow while the task starts others; the record
    // itself stays where it is.
    TaskRecord& started = *record;
    records.push_back(std::move(record));
    Resume(started);
    Sweep();
}

void TaskScheduler::CancelOwnedBy(const void* owner)
{
    for (auto& record : records)
    {
        if (record->owner == owner)
        {
            // Only marked here: a task that cancels its own owner runs on to its next wait before
            // its frame goes.
            record->cancelled = true;
        }
    }
    Sweep();
}

void TaskScheduler::RunToEnd(Task task)
{
    if (!task.IsValid() || task.IsDone())
    {
        return;
    }
    // Kept apart from the scheduled tasks, so no frame ever resumes it.
    TaskRecord record;
    record.scheduler = this;
    record.leaf = task.GetHandle();
    task.GetHandle().promise().record = &record;
    record.root = std::move(task);
    // Counts as a running task, so a Sweep set off from inside destroys no frames.
    ++resumeDepth;
    while (!record.root.IsDone())
    {
        if (record.wait == TaskWait::Operation)
        {
            --resumeDepth;
            throw std::logic_error("A task run to its end at once cannot wait for an operation.");
        }
        // Other waits end at once with no frame passing: a WaitForSeconds of 5 takes no time here.
        record.wait = TaskWait::None;
        record.leaf.resume();
    }
    --resumeDepth;
    if (const auto& failure = record.root.GetHandle().promise().exception)
    {
        std::rethrow_exception(failure);
    }
}

void TaskScheduler::ResumeTasks()
{
    inEndOfFramePass = false;
    // Indexing, not iterators: a resumed task may start others, which join the end of the list and
    // wait for the next frame.
    for (std::size_t i = 0; i < records.size(); ++i)
    {
        TaskRecord& record = *records[i];
        if (IsReady(record, false))
        {
            Resume(record);
        }
    }
    Sweep();
}

void TaskScheduler::ResumeEndOfFrameTasks()
{
    inEndOfFramePass = true;
    for (std::size_t i = 0; i < records.size(); ++i)
    {
        TaskRecord& record = *records[i];
        if (IsReady(record, true))
        {
            Resume(record);
        }
    }
    inEndOfFramePass = false;
    Sweep();
}

std::size_t TaskScheduler::RunningCount() const
{
    return static_cast<std::size_t>(std::count_if(records.begin(), records.end(),
                                                  [](const auto& record)
                                                  { return !record->finished && !record->cancelled; }));
}

void TaskScheduler::Suspend(Task::Handle handle, TaskWait wait, double seconds,
                            const IAsyncOperation* operation)
{
    TaskRecord& record = *handle.promise().record;
    record.leaf = handle;
    record.wait = wait;
    record.operation = operation;
    const long long frame = clock.FrameCount();
    // A task that waits for the end of frame 7 during its task phase gets 7 and resumes in that
    // frame; from within the end-of-frame pass it gets 8, so it cannot run twice in one pass.
    // Other waits last at least until the next frame, even for 0 seconds.
    record.notBeforeFrame = (wait == TaskWait::EndOfFrame && !inEndOfFramePass) ? frame : frame + 1;
    if (wait == TaskWait::GameSeconds)
    {
        record.wakeAt = clock.GameTime() + seconds;
    }
    else if (wait == TaskWait::RealSeconds)
    {
        record.wakeAt = clock.RealTime() + seconds;
    }
}

bool TaskScheduler::IsReady(const TaskRecord& record, bool endOfFrame) const
{
    if (record.finished || record.cancelled || clock.FrameCount() < record.notBeforeFrame)
    {
        return false;
    }
    switch (record.wait)
    {
    case TaskWait::EndOfFrame:
        return endOfFrame;
    case TaskWait::NextFrame:
        return !endOfFrame;
    case TaskWait::GameSeconds:
        return !endOfFrame && clock.GameTime() >= record.wakeAt;
    case TaskWait::RealSeconds:
        return !endOfFrame && clock.RealTime() >= record.wakeAt;
    case TaskWait::Operation:
        return !endOfFrame && record.operation->IsDone();
    case TaskWait::None:
        break;
    }
    return false;
}

void TaskScheduler::Resume(TaskRecord& record)
{
    record.wait = TaskWait::None;
    ++resumeDepth;
    // Returns at the next wait or at the end of the whole chain. A task's exception does not come
    // out here; it rests in the promise.
    record.leaf.resume();
    --resumeDepth;
    if (record.root.IsDone())
    {
        record.finished = true;
        // No caller is left to receive the failure, so it is logged and the other tasks go on.
        if (const auto& failure = record.root.GetHandle().promise().exception)
        {
            try
            {
                std::rethrow_exception(failure);
            }
            catch (const std::exception& exception)
            {
                log.Write(LogLevel::Error, std::string("A task failed: ") + exception.what());
            }
            catch (...)
            {
                log.Write(LogLevel::Error, "A task failed with an unknown failure.");
            }
        }
    }
}

void TaskScheduler::Sweep()
{
    // A task's frame is never destroyed while some task is running: it may be the one running.
    if (resumeDepth > 0)
    {
        return;
    }
    // Moved out first, keeping the order of the rest: destroying a frame may cancel further tasks,
    // which must find the list whole.
    std::size_t kept = 0;
    // With three records of which the second has finished, the third moves to index 1 and kept
    // ends at 2; the resize below then drops the emptied slot.
    for (std::size_t i = 0; i < records.size(); ++i)
    {
        if (records[i]->finished || records[i]->cancelled)
        {
            ended.push_back(std::move(records[i]));
        }
        else
        {
            if (kept != i)
            {
                records[kept] = std::move(records[i]);
            }
            ++kept;
        }
    }
    if (ended.empty())
    {
        return;
    }
    records.resize(kept);
    // Destructors run by the next loop may cancel or start tasks; their Sweep returns at once, so
    // `ended` does not change underneath the loop. What they cancel is marked and goes at a later
    // Sweep.
    ++resumeDepth;
    for (auto& record : ended)
    {
        record->root = Task{};
    }
    --resumeDepth;
    // Records are reset for reuse only after all the frames have gone.
    for (auto& record : ended)
    {
        *record = TaskRecord{};
        spareRecords.push_back(std::move(record));
    }
    ended.clear();
}

} // namespace Korvale::Engine
