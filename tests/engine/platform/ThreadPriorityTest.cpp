/*
 * Lowers a worker thread's priority and checks that the main thread's stays as it was.
 */
#include "engine/platform/ThreadPriority.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <thread>

namespace Korvale::Engine
{
namespace
{

TEST(ThreadPriority, LoweringTouchesOnlyTheCallingThread)
{
    // On Linux, an id of 0 reads the nice value of the calling thread, not of the whole process.
    const int mainBefore = getpriority(PRIO_PROCESS, 0);
    bool lowered = false;
    int workerNice = 0;
    std::thread worker(
        [&]
        {
            lowered = LowerCurrentThreadPriority();
            workerNice = getpriority(PRIO_PROCESS, 0);
        });
    worker.join();
    EXPECT_TRUE(lowered);
    EXPECT_EQ(workerNice, 19);
    EXPECT_EQ(getpriority(PRIO_PROCESS, 0), mainBefore);
}

} // namespace
} // namespace Korvale::Engine
