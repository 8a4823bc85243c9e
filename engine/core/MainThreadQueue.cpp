#include "engine/core/MainThreadQueue.h"

namespace Korvale::Engine
{

void MainThreadQueue::Post(std::function<void()> action)
{
    const std::lock_guard guard(lock);
    queued.push_back(std::move(action));
}

void MainThreadQueue::RunPending()
{
    {
        const std::lock_guard guard(lock);
        running.swap(queued);
    }
    for (auto& action : running)
    {
        action();
    }
    running.clear();
}

bool MainThreadQueue::IsEmpty() const
{
    const std::lock_guard guard(lock);
    return queued.empty();
}

} // namespace Korvale::Engine
