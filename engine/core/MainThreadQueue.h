#pragma once

// Hands work from any thread to the main thread: Post may be called from anywhere; the frame runs
// what was posted, in posting order, after the clock has advanced. Its one lock guards the queue.

#include <functional>
#include <mutex>
#include <vector>

namespace Korvale::Engine
{

class MainThreadQueue
{
public:
    void Post(std::function<void()> action);
    // Main thread only. Actions posted while these run wait for the next frame. A failing action's
    // failure goes on to the caller; the actions behind it run at the next call, in their order.
    void RunPending();
    bool IsEmpty() const;

private:
    mutable std::mutex lock;
    std::vector<std::function<void()>> queued;
    std::vector<std::function<void()>> running;
};

} // namespace Korvale::Engine
