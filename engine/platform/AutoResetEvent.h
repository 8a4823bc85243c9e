#pragma once

// A signal that releases one waiting thread and then resets itself. A Set with nobody waiting is kept
// until the next Wait. Its lock guards only the signalled flag.

#include <chrono>
#include <condition_variable>
#include <mutex>

namespace Korvale::Engine
{

class AutoResetEvent
{
public:
    explicit AutoResetEvent(bool initiallySet = false)
        : signalled(initiallySet)
    {
    }

    void Set();
    void Wait();
    // False when the time ran out before the event was set.
    bool WaitFor(std::chrono::milliseconds timeout);

private:
    std::mutex lock;
    std::condition_variable condition;
    bool signalled;
};

} // namespace Korvale::Engine
