/*
 * Checks the order and the thread in which queued actions run. Actions may be posted from other
 * threads or from a running action, and they wait until RunPending is called, which runs them on
 * its caller's thread.
 */
#include "engine/core/MainThreadQueue.h"

#include "engine/platform/AutoResetEvent.h"

#include <gtest/gtest.h>
#include <stdexcept>
#include <thread>
#include <vector>

namespace Korvale::Engine
{
namespace
{

TEST(MainThreadQueueTest, RunsWhatOtherThreadsPostInPostingOrderOnTheCallingThread)
{
    MainThreadQueue queue;
    std::vector<int> ran;
    std::vector<std::thread::id> ranOn;
    AutoResetEvent posted;
    std::thread worker(
        [&]
        {
            for (int i = 0; i < 3; ++i)
            {
                queue.Post(
                    [&, i]
                    {
                        ran.push_back(i);
                        ranOn.push_back(std::this_thread::get_id());
                    });
            }
            posted.Set();
        });
    posted.Wait();
    worker.join();
    // The inner action is posted during a run, so it waits for the next one: the first RunPending
    // leaves 0, 1, 2 and the second adds 99.
    queue.Post([&] { queue.Post([&] { ran.push_back(99); }); });

    queue.RunPending();
    EXPECT_EQ(ran, (std::vector{0, 1, 2}));
    EXPECT_EQ(ranOn, std::vector(3, std::this_thread::get_id()));
    queue.RunPending();
    EXPECT_EQ(ran.back(), 99);
}

TEST(MainThreadQueueTest, AFailingActionPassesItsFailureOnAndTheRestRunNextTimeInOrder)
{
    MainThreadQueue queue;
    std::vector<int> ran;
    queue.Post([&] { ran.push_back(1); });
    queue.Post([] { throw std::runtime_error("broken action"); });
    queue.Post([&] { ran.push_back(3); });
    queue.Post([&] { ran.push_back(4); });

    EXPECT_THROW(queue.RunPending(), std::runtime_error);
    // The failed action is dropped, not tried again; 3 and 4 stay queued ahead of the later 5.
    EXPECT_EQ(ran, (std::vector{1}));
    queue.Post([&] { ran.push_back(5); });

    queue.RunPending();
    EXPECT_EQ(ran, (std::vector{1, 3, 4, 5}));
    queue.RunPending();
    EXPECT_EQ(ran, (std::vector{1, 3, 4, 5}));
}

} // namespace
} // namespace Korvale::Engine
