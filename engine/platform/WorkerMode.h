#pragma once

// How a background worker (the asset loader, the file writer, the analytics journal's writer) runs:
// on a thread of its own, or, where the platform has no threads (the browser), as a cooperative job
// on the main thread whose small steps run between frames (CooperativeJob). Work split in parts runs
// its parts on as many threads as ParallelThreads allows.

#include <algorithm>
#include <thread>

namespace Korvale::Engine
{

enum class WorkerMode
{
    Thread,
    Cooperative,
};

// The platform's way.
constexpr WorkerMode DefaultWorkerMode()
{
#ifdef __EMSCRIPTEN__
    return WorkerMode::Cooperative;
#else
    return WorkerMode::Thread;
#endif
}

// The threads a piece of work split in parts may run on, the caller's among them: the machine's cores
// up to `most`, and only the caller's where the platform has no threads, so that no thread is tried.
inline unsigned ParallelThreads(unsigned most)
{
    if constexpr (DefaultWorkerMode() == WorkerMode::Cooperative)
    {
        return 1U;
    }
    return std::clamp(std::thread::hardware_concurrency(), 1U, std::max(most, 1U));
}

} // namespace Korvale::Engine
