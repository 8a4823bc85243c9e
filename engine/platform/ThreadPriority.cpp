#include "engine/platform/ThreadPriority.h"

#include <sys/resource.h>

namespace Korvale::Engine
{

namespace
{
// The highest "nice" value: the thread runs when nothing else wants the core.
constexpr int LOWEST_PRIORITY_NICE = 19;
} // namespace

bool LowerCurrentThreadPriority()
{
    // On Linux a thread has its own nice value, and who = 0 names the calling thread.
    return setpriority(PRIO_PROCESS, 0, LOWEST_PRIORITY_NICE) == 0;
}

} // namespace Korvale::Engine
