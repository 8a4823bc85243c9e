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
    for (std::size_t i = 0; i < running.size(); ++i)
    {
        try
        {
            running[i]();
        }
        catch (...)
        {
            // The actions behind the failing one keep their turn: they go back to the front of the
            // queue, ahead of anything posted meanwhile, and the failure goes on to the frame.
            const std::lock_guard guard(lock);
            queued.insert(queued.begin(), std::make_move_iterator(running.begin() + static_cast<long>(i) + 1),
                          std::make_move_iterator(running.end()));
            running.clear();
            throw;
        }
    }
    running.clear();
}

bool MainThreadQueue::IsEmpty() const
{
    const std::lock_guard guard(lock);
    return queued.empty();
}

} // namespace Korvale::Engine
