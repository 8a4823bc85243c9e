#include "bench/support/AllocationCounter.h"

#include <atomic>
#include <cstdlib>
#include <execinfo.h>
#include <new>
#include <unistd.h>

namespace
{

constexpr int TRACE_DEPTH = 24;

std::atomic<long long> allocations{0};
std::atomic<int> tracesLeft{0};
thread_local long long threadAllocations = 0;
thread_local int threadTracesLeft = 0;
// The stack walk may allocate the first time it runs; those allocations are not traced again.
thread_local bool tracing = false;

void WriteText(const char* text, std::size_t length)
{
    while (length > 0)
    {
        const ssize_t written = write(STDERR_FILENO, text, length);
        if (written <= 0)
        {
            return;
        }
        text += written;
        length -= static_cast<std::size_t>(written);
    }
}

// Writes without allocating: the stack goes straight from backtrace to the descriptor.
void TraceAllocation(std::size_t size)
{
    tracing = true;
    char header[64] = "allocation of ";
    std::size_t length = 14;
    char digits[24];
    int count = 0;
    do
    {
        digits[count++] = static_cast<char>('0' + size % 10);
        size /= 10;
    } while (size > 0 && count < 24);
    while (count > 0)
    {
        header[length++] = digits[--count];
    }
    for (const char c : {' ', 'b', 'y', 't', 'e', 's', ':', '\n'})
    {
        header[length++] = c;
    }
    WriteText(header, length);
    void* frames[TRACE_DEPTH];
    const int depth = backtrace(frames, TRACE_DEPTH);
    // The first frame is this function, the second operator new.
    backtrace_symbols_fd(frames + 2, depth - 2, STDERR_FILENO);
    tracing = false;
}

void Counted(std::size_t size)
{
    allocations.fetch_add(1, std::memory_order_relaxed);
    ++threadAllocations;
    if (tracing)
    {
        return;
    }
    if (threadTracesLeft > 0)
    {
        --threadTracesLeft;
        TraceAllocation(size);
    }
    else if (tracesLeft.load(std::memory_order_relaxed) > 0 &&
             tracesLeft.fetch_sub(1, std::memory_order_relaxed) > 0)
    {
        TraceAllocation(size);
    }
}

} // namespace

void* operator new(std::size_t size)
{
    Counted(size);
    if (void* memory = std::malloc(size == 0 ? 1 : size))
    {
        return memory;
    }
    throw std::bad_alloc();
}

void* operator new(std::size_t size, std::align_val_t alignment)
{
    Counted(size);
    const auto align = static_cast<std::size_t>(alignment);
    // aligned_alloc wants a whole number of alignments.
    const std::size_t rounded = size == 0 ? align : (size + align - 1) / align * align;
    if (void* memory = std::aligned_alloc(align, rounded))
    {
        return memory;
    }
    throw std::bad_alloc();
}

void* operator new[](std::size_t size)
{
    return operator new(size);
}

// The forms that return no memory instead of throwing (the standard library's temporary buffers use
// them) are counted and freed as the others are, so a buffer from one is never freed by another
// allocator's rules.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept
{
    Counted(size);
    return std::malloc(size == 0 ? 1 : size);
}

void* operator new[](std::size_t size, const std::nothrow_t& tag) noexcept
{
    return operator new(size, tag);
}

void operator delete(void* memory, const std::nothrow_t&) noexcept
{
    std::free(memory);
}

void operator delete[](void* memory, const std::nothrow_t&) noexcept
{
    std::free(memory);
}

void operator delete(void* memory) noexcept
{
    std::free(memory);
}

void operator delete[](void* memory) noexcept
{
    std::free(memory);
}

void operator delete(void* memory, std::size_t) noexcept
{
    std::free(memory);
}

void operator delete[](void* memory, std::size_t) noexcept
{
    std::free(memory);
}

void operator delete(void* memory, std::align_val_t) noexcept
{
    std::free(memory);
}

void operator delete(void* memory, std::size_t, std::align_val_t) noexcept
{
    std::free(memory);
}

namespace Korvale::Bench
{

long long AllocationCounter::Count()
{
    return allocations.load(std::memory_order_relaxed);
}

long long AllocationCounter::CountOnThisThread()
{
    return threadAllocations;
}

void AllocationCounter::Trace(int count)
{
    tracesLeft.store(count, std::memory_order_relaxed);
}

void AllocationCounter::TraceOnThisThread(int count)
{
    threadTracesLeft = count;
}

int AllocationCounter::TraceCountFromEnvironment()
{
    const char* value = std::getenv("TAVRINE_TRACE_ALLOCATIONS");
    if (value == nullptr)
    {
        return 0;
    }
    char* end = nullptr;
    const long count = std::strtol(value, &end, 10);
    return end != value && count > 0 ? static_cast<int>(count) : 0;
}

} // namespace Korvale::Bench
