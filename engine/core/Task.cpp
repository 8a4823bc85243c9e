/*
 * Links coroutines into chains and hands their waits to the scheduler. Awaiting a task gives it
 * the record of the awaiting one, so a wait at any depth reaches the same record through Suspend.
 * When a task ends, control goes to the one awaiting it, or the record is marked finished when
 * there is none.
 */
#include "engine/core/Task.h"

#include "engine/core/TaskScheduler.h"

#include <stdexcept>

namespace Korvale::Engine
{
namespace
{

TaskScheduler& SchedulerOf(Task::Handle handle)
{
    TaskRecord* record = handle.promise().record;
    if (record == nullptr || record->scheduler == nullptr)
    {
        throw std::logic_error("A task can wait only after the scheduler has started it.");
    }
    return *record->scheduler;
}

} // namespace

std::coroutine_handle<>
Task::promise_type::FinalAwaiter::await_suspend(std::coroutine_handle<promise_type> handle) noexcept
{
    promise_type& promise = handle.promise();
    if (promise.continuation)
    {
        return promise.continuation;
    }
    if (promise.record != nullptr)
    {
        promise.record->finished = true;
    }
    // The no-op handle ends the chain of switches, so control returns to whoever called resume.
    return std::noop_coroutine();
}

Task& Task::operator=(Task&& other) noexcept
{
    if (this != &other)
    {
        if (handle)
        {
            handle.destroy();
        }
        handle = std::exchange(other.handle, {});
    }
    return *this;
}

Task::~Task()
{
    if (handle)
    {
        handle.destroy();
    }
}

std::coroutine_handle<> Task::Awaiter::await_suspend(Handle parent) noexcept
{
    child.promise().record = parent.promise().record;
    child.promise().continuation = parent;
    // Returning the child starts it now; the parent stays suspended until the child's FinalAwaiter
    // hands back.
    return child;
}

void Task::Awaiter::await_resume() const
{
    // The child's frame still exists here: it stays suspended at its end until its Task destroys
    // it.
    if (child && child.promise().exception)
    {
        std::rethrow_exception(child.promise().exception);
    }
}

void NextFrame::await_suspend(Task::Handle handle) const
{
    SchedulerOf(handle).Suspend(handle, TaskWait::NextFrame, 0.0, nullptr);
}

void EndOfFrame::await_suspend(Task::Handle handle) const
{
    SchedulerOf(handle).Suspend(handle, TaskWait::EndOfFrame, 0.0, nullptr);
}

void WaitForSeconds::await_suspend(Task::Handle handle) const
{
    SchedulerOf(handle).Suspend(handle, TaskWait::GameSeconds, seconds, nullptr);
}

void WaitForSecondsRealtime::await_suspend(Task::Handle handle) const
{
    SchedulerOf(handle).Suspend(handle, TaskWait::RealSeconds, seconds, nullptr);
}

void WaitUntilDone::await_suspend(Task::Handle handle) const
{
    SchedulerOf(handle).Suspend(handle, TaskWait::Operation, 0.0, &operation);
}

} // namespace Korvale::Engine
