#pragma once

// Counts the heap allocations of this benchmark binary: it replaces the global operator new. When a
// count is not the one expected, Trace prints where the next allocations come from.

namespace Korvale::Bench
{

class AllocationCounter
{
public:
    // Allocations through operator new since the program started, on any thread.
    static long long Count();
    // Allocations through operator new that the calling thread made since it started.
    static long long CountOnThisThread();
    // The next `count` allocations, on any thread, write their call stacks to standard error (the
    // binaries export their symbols, so the frames are named). The environment variable
    // "TAVRINE_TRACE_ALLOCATIONS" gives the count for a benchmark's measured frames.
    static void Trace(int count);
    // The same for the calling thread's next `count` allocations only.
    static void TraceOnThisThread(int count);
    // The count the environment variable gives, 0 when it is absent or not a number.
    static int TraceCountFromEnvironment();
};

} // namespace Korvale::Bench
