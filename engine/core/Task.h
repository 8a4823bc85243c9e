#pragma once

// Work that spans frames, written as a C++20 coroutine. A task is started on a scene object (or
// directly on the scheduler), runs at once until its first wait, and is resumed by the scheduler once
// per frame on the main thread when its wait has ended:
//
//   Task FadeOut(...) { co_await NextFrame{}; co_await WaitForSeconds{0.5F}; co_await LoadOther(); }
//
// A task may await another task; the inner one runs at once and the outer resumes when it finishes,
// receiving any exception it threw. A task with a TaskFramePool among its parameters keeps its frame
// in that pool; any other task's frame comes from the heap.

#include "engine/core/TaskFramePool.h"

#include <coroutine>
#include <exception>
#include <utility>

namespace Korvale::Engine
{

class IAsyncOperation;
struct TaskRecord;

class [[nodiscard]] Task
{
public:
    struct promise_type
    {
        TaskRecord* record = nullptr;
        std::coroutine_handle<> continuation;
        std::exception_ptr exception;

        static void* operator new(std::size_t size) { return TaskFramePool::AllocateFrame(size, nullptr); }
        template <class... Parameters> static void* operator new(std::size_t size, Parameters&... parameters)
        {
            TaskFramePool* pool = nullptr;
            ((pool = PoolOf(parameters, pool)), ...);
            return TaskFramePool::AllocateFrame(size, pool);
        }
        static void operator delete(void* frame, std::size_t size) noexcept
        {
            TaskFramePool::FreeFrame(frame, size);
        }
        static TaskFramePool* PoolOf(TaskFramePool& pool, TaskFramePool*) { return &pool; }
        template <class Parameter> static TaskFramePool* PoolOf(Parameter&, TaskFramePool* found)
        {
            return found;
        }

        Task get_return_object() { return Task{std::coroutine_handle<promise_type>::from_promise(*this)}; }
        std::suspend_always initial_suspend() noexcept { return {}; }
        struct FinalAwaiter
        {
            bool await_ready() noexcept { return false; }
            std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> handle) noexcept;
            void await_resume() noexcept {}
        };
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { exception = std::current_exception(); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Task() = default;
    Task(Task&& other) noexcept
        : handle(std::exchange(other.handle, {}))
    {
    }
    Task& operator=(Task&& other) noexcept;
    Task(const Task&) = delete;
    Task& operator=(const Task&) = delete;
    ~Task();

    bool IsValid() const { return static_cast<bool>(handle); }
    bool IsDone() const { return !handle || handle.done(); }

    struct Awaiter
    {
        Handle child;
        bool await_ready() const noexcept { return !child || child.done(); }
        std::coroutine_handle<> await_suspend(Handle parent) noexcept;
        void await_resume() const;
    };
    // Awaiting a task from another task runs it to completion first.
    Awaiter operator co_await() && noexcept { return Awaiter{handle}; }

    Handle GetHandle() const { return handle; }

private:
    explicit Task(Handle h)
        : handle(h)
    {
    }

    Handle handle;
};

// Resumes at the next frame's task phase.
struct NextFrame
{
    bool await_ready() const noexcept { return false; }
    void await_suspend(Task::Handle handle) const;
    void await_resume() const noexcept {}
};

// Resumes after this frame has been rendered, before it is presented.
struct EndOfFrame
{
    bool await_ready() const noexcept { return false; }
    void await_suspend(Task::Handle handle) const;
    void await_resume() const noexcept {}
};

// Resumes once this much game time has passed: stands still while the time scale is 0.
struct WaitForSeconds
{
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Task::Handle handle) const;
    void await_resume() const noexcept {}
};

// Resumes once this much real time has passed, whatever the time scale.
struct WaitForSecondsRealtime
{
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Task::Handle handle) const;
    void await_resume() const noexcept {}
};

// Resumes in the first frame's task phase in which the operation is done; the operation must outlive
// the wait.
struct WaitUntilDone
{
    const IAsyncOperation& operation;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Task::Handle handle) const;
    void await_resume() const noexcept {}
};

} // namespace Korvale::Engine
