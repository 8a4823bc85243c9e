#pragma once

// Counts the heap allocations of this benchmark binary: it replaces the global operator new.

namespace Korvale::Bench
{

class AllocationCounter
{
public:
    // Allocations through operator new since the program started, on any thread.
    static long long Count();
};

} // namespace Korvale::Bench
