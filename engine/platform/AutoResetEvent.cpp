/*
 * Set raises a flag under the lock and wakes one waiter, which lowers it again; several Sets
 * before a Wait count as one.
 */
#include "engine/platform/AutoResetEvent.h"

namespace Korvale::Engine
{

void AutoResetEvent::Set()
{
    {
        const std::lock_guard guard(lock);
        signalled = true;
    }
    condition.notify_one();
}

void AutoResetEvent::Wait()
{
    std::unique_lock guard(lock);
    condition.wait(guard, [this] { return signalled; });
    // Lowered while the lock is held, so no second waiter passes on the same Set.
    signalled = false;
}

bool AutoResetEvent::WaitFor(std::chrono::milliseconds timeout)
{
    std::unique_lock guard(lock);
    if (!condition.wait_for(guard, timeout, [this] { return signalled; }))
    {
        return false;
    }
    signalled = false;
    return true;
}

} // namespace Korvale::Engine
