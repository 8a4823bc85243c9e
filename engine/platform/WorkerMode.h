#pragma once

// How a background worker (the asset loader, the file writer, the analytics journal's writer) runs:
// on a thread of its own, or, where the platform has no threads (the browser), as a cooperative job
// on the main thread whose small steps run between frames (CooperativeJob).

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

} // namespace Korvale::Engine
