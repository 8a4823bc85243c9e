#pragma once

// Counts the locks this benchmark binary takes: it stands in for the POSIX mutex, read-write lock,
// condition wait and semaphore functions (std::mutex, std::shared_mutex, std::condition_variable and
// the timed waits all come down to them; an atomic wait goes straight to the kernel and is not seen) and
// hands each call on to the C library.

namespace Korvale::Bench
{

class LockCounter
{
public:
    // Locks taken or tried and waits begun since the program started, on any thread.
    static long long Count();
};

} // namespace Korvale::Bench
