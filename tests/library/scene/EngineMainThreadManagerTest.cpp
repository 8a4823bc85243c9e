/*
 * Checks the dispatcher that runs queued actions on the main thread, either at the next frame or
 * after a delay in game or real time. Tests enqueue actions that write to a shared list, then step
 * a headless engine by hand, so nothing runs between frames and the list shows both order and
 * timing. One test enqueues from a background writer's thread and uses a lock and a condition to
 * learn when the action is in the queue. The last test builds its own engine, because its
 * dispatcher has to be destroyed.
 */
#include "library/scene/EngineMainThreadManager.h"

#include "engine/core/FrameClock.h"
#include "engine/scene/SceneManager.h"
#include "library/persistency/FileSystemAsyncTextWriter.h"
#include "library/persistency/IFileManager.h"
#include "library/persistency/ITextWriteErrorHandler.h"
#include "library/persistency/TextFileData.h"
#include "library/utils/Exceptions.h"
#include "support/HeadlessEngine.h"

#include <chrono>
#include <cmath>
#include <condition_variable>
#include <gtest/gtest.h>
#include <limits>
#include <mutex>
#include <pthread.h>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace Korvale::Library::Scene
{
namespace
{

using Testing::HeadlessEngine;

// The dispatcher where the game keeps it: on the object that survives scene changes.
class EngineMainThreadManagerTest : public testing::Test
{
protected:
    EngineMainThreadManagerTest()
    {
        engine.OpenScene("First", [](Engine::Scene&) {});
        dispatcher.Initialize(engine.Context().mainThread);
    }

    // Runs frames until `seconds` of real time have passed.
    void RunSeconds(double seconds)
    {
        // Rounded to the nearest frame, since a quotient just under a whole number would lose a
        // frame if it were cut off.
        const int frames = static_cast<int>(std::lround(seconds / HeadlessEngine::FRAME_TIME));
        engine.RunFrames(frames);
    }

    double GameTime() { return engine.Host().Clock().GameTime(); }

    HeadlessEngine engine;
    EngineMainThreadManager& dispatcher =
        engine.Scenes().PersistentObject().AddComponent<EngineMainThreadManager>();
    std::vector<std::string> ran;
};

TEST_F(EngineMainThreadManagerTest, RefusesAMissingActionAndANegativeDelay)
{
    try
    {
        dispatcher.EnqueueAction({});
        FAIL() << "a missing action was accepted";
    }
    catch (const Utils::ArgumentNullException& failure)
    {
        EXPECT_EQ(failure.ParamName(), "action");
    }
    // NaN is tried as well because it compares false with everything, so a plain test for a delay
    // below zero would let it through.
    for (const float delay : {-0.1F, std::numeric_limits<float>::quiet_NaN()})
    {
        try
        {
            dispatcher.EnqueueAction([] {}, delay);
            FAIL() << "the delay " << delay << " was accepted";
        }
        catch (const Utils::ArgumentOutOfRangeException& failure)
        {
            EXPECT_EQ(failure.ParamName(), "delay");
        }
    }
    // Gives a refused action the chance to run if it had been queued in spite of the exception.
    engine.RunFrame();
}

TEST_F(EngineMainThreadManagerTest, RunsActionsAtTheNextFrameInQueueOrderWithThoseTheyQueue)
{
    dispatcher.EnqueueAction(
        [&]
        {
            // The nested action is queued while the frame is already working through the queue. It
            // goes behind "second" but still runs in the same frame, which gives the order first,
            // second, queued by first.
            ran.push_back("first");
            dispatcher.EnqueueAction([&] { ran.push_back("queued by first"); });
        });
    dispatcher.EnqueueAction([&] { ran.push_back("second"); });
    EXPECT_TRUE(ran.empty()) << "an action ran inside EnqueueAction";

    engine.RunFrame();
    EXPECT_EQ(ran, (std::vector<std::string>{"first", "second", "queued by first"}));

    // Further frames with nothing new queued show that finished actions have left the queue.
    engine.RunFrames(3);
    EXPECT_EQ(ran.size(), 3U) << "an action ran twice";
    dispatcher.EnqueueAction([&] { ran.push_back("later"); });
    engine.RunFrame();
    EXPECT_EQ(ran.back(), "later");
}

// A failed background write is reported from the writer's thread; the dispatcher carries the report
// to the main thread.
TEST_F(EngineMainThreadManagerTest, RunsAnActionPostedFromTheWritersThreadOnTheMainThread)
{
    // Its write always comes back as an I/O failure, so the writer has an error to report without
    // the disk being touched.
    class FailingFileManager final : public Persistency::IFileManager
    {
    public:
        Persistency::FileIOResult WriteFile(const std::filesystem::path&, std::string_view, bool,
                                            bool) override
        {
            return Persistency::FileIOResult::IOException;
        }
        Persistency::FileIOResult ReadFile(const std::filesystem::path&, std::string&) override
        {
            return Persistency::FileIOResult::IOException;
        }
        bool FileExists(const std::filesystem::path&) override { return false; }
        Persistency::FileIOResult MoveFile(const std::filesystem::path&,
                                           const std::filesystem::path&) override
        {
            return Persistency::FileIOResult::IOException;
        }
        Persistency::FileIOResult RemoveInterruptedWrite(const std::filesystem::path&) override
        {
            return Persistency::FileIOResult::IOException;
        }
    };
    // Works on two threads: HandleError is called on the writer's thread, while the action it
    // enqueues runs on the thread that steps the frames. The lock covers what the writer's thread
    // hands to the test, namely the flag and the thread name.
    class DispatchingErrorHandler final : public Persistency::ITextWriteErrorHandler
    {
    public:
        explicit DispatchingErrorHandler(EngineMainThreadManager& mainThreadManager)
            : dispatcher(mainThreadManager)
        {
        }
        void HandleError(const std::shared_ptr<const Persistency::TextFileData>&,
                         std::string_view errorCause) override
        {
            // Sixteen bytes hold the longest thread name Linux allows, with its terminating zero.
            char name[16] = {};
            pthread_getname_np(pthread_self(), name, sizeof name);
            // Enqueued before the flag is set, so once the test has been woken the next frame is
            // sure to find the action. The other way round, the test could run its frame too
            // early. The cause is copied into a string because the view may not outlive this call.
            dispatcher.EnqueueAction(
                [this, cause = std::string(errorCause)]
                {
                    reportedOn = std::this_thread::get_id();
                    reportedCause = cause;
                });
            const std::lock_guard guard(lock);
            handlerThreadName = name;
            posted = true;
            changed.notify_all();
        }
        bool WaitUntilPosted()
        {
            std::unique_lock guard(lock);
            // The predicate covers a report that came before the wait began as well as spurious
            // wake-ups. The time limit turns a report that never comes into a failed test instead
            // of a hang.
            return changed.wait_for(guard, std::chrono::seconds(20), [&] { return posted; });
        }
        std::string HandlerThreadName()
        {
            const std::lock_guard guard(lock);
            return handlerThreadName;
        }

        // Written by the enqueued action and read by the test, both on the main thread, so these
        // two need no lock.
        std::thread::id reportedOn;
        std::string reportedCause;

    private:
        EngineMainThreadManager& dispatcher;
        std::mutex lock;
        std::condition_variable changed;
        bool posted = false;
        std::string handlerThreadName;
    };

    FailingFileManager fileManager;
    DispatchingErrorHandler handler(dispatcher);
    {
        // The inner block destroys the writer before the file manager and the handler it points
        // to, and before the checks below.
        Persistency::FileSystemAsyncTextWriter writer(&fileManager, &handler);
        writer.EnqueueForWrite(std::make_shared<Persistency::TextFileData>("persist/user.dat", "{}"));
        ASSERT_TRUE(handler.WaitUntilPosted()) << "the write was never tried";
    }
    EXPECT_EQ(handler.HandlerThreadName(), Persistency::FileSystemAsyncTextWriter::WORKER_THREAD_NAME);
    // A default-constructed id stands for no thread, so this still holds as long as the action has
    // not run.
    EXPECT_EQ(handler.reportedOn, std::thread::id()) << "the report ran before a frame";

    engine.RunFrame();
    EXPECT_EQ(handler.reportedOn, std::this_thread::get_id());
    EXPECT_EQ(handler.reportedCause, "IOException");
}

TEST_F(EngineMainThreadManagerTest, RunsDelayedActionsWhenTheirOwnWaitEndsAcrossSceneChanges)
{
    std::vector<double> ranAt;
    // The longer delay is queued first on purpose: if actions ran in queue order instead of by
    // their own due time, "five" would come before "two".
    dispatcher.EnqueueAction(
        [&]
        {
            ran.push_back("five");
            ranAt.push_back(GameTime());
        },
        5.0F);
    dispatcher.EnqueueAction(
        [&]
        {
            ran.push_back("two");
            ranAt.push_back(GameTime());
        },
        2.0F);
    engine.RunFrame();
    // Read one frame after the actions were queued, which is why the checks below allow a
    // difference of two frames.
    const double queuedAt = GameTime();
    engine.Scenes().RegisterScene("Second", [](Engine::Scene&) {});
    // The scene changes while both delays are still running. The dispatcher sits on the persistent
    // object, so its waiting actions have to survive the change.
    engine.Scenes().LoadSceneAsync("Second");

    RunSeconds(6.0);
    ASSERT_EQ(ran, (std::vector<std::string>{"two", "five"}));
    EXPECT_NEAR(ranAt[0] - queuedAt, 2.0, 2 * HeadlessEngine::FRAME_TIME);
    EXPECT_NEAR(ranAt[1] - queuedAt, 5.0, 2 * HeadlessEngine::FRAME_TIME);
    // Proves that the scene change really took place during the wait.
    EXPECT_EQ(engine.Scenes().ActiveScene()->Name(), "Second");
}

TEST_F(EngineMainThreadManagerTest, GameTimeDelaysStandStillWhileTheTimeScaleIsZero)
{
    engine.Host().Clock().SetTimeScale(0.0F);
    dispatcher.EnqueueAction([&] { ran.push_back("game time"); }, 5.0F);
    // The last argument makes this delay count real time, so it ends although game time stands
    // still.
    dispatcher.EnqueueAction([&] { ran.push_back("real time"); }, 1.0F, true);

    RunSeconds(10.0);
    EXPECT_EQ(ran, (std::vector<std::string>{"real time"}));

    engine.Host().Clock().SetTimeScale(1.0F);
    // Game time starts from zero progress here: 4.9 seconds fall short of the delay of 5, and the
    // 0.2 that follow bring it to 5.1. Had any of the ten paused seconds counted, the action would
    // have run already.
    RunSeconds(4.9);
    EXPECT_EQ(ran.size(), 1U) << "the game-time delay counted paused time";
    RunSeconds(0.2);
    EXPECT_EQ(ran, (std::vector<std::string>{"real time", "game time"}));
}

TEST_F(EngineMainThreadManagerTest, AFailingActionReachesTheFrameAndTheRestStillRunInOrder)
{
    dispatcher.EnqueueAction([&] { ran.push_back("before"); });
    dispatcher.EnqueueAction([] { throw std::runtime_error("the action failed"); });
    dispatcher.EnqueueAction([&] { ran.push_back("after"); });

    // The exception leaves through the frame and cuts it short, so "after" is still waiting in the
    // queue.
    EXPECT_THROW(engine.RunFrame(), std::runtime_error);
    EXPECT_EQ(ran, (std::vector<std::string>{"before"}));

    // The failing action must have left the queue before it was called, or this frame would throw
    // again and "after" would never get its turn.
    engine.RunFrame();
    EXPECT_EQ(ran, (std::vector<std::string>{"before", "after"}));
    engine.RunFrames(2);
    EXPECT_EQ(ran.size(), 2U) << "an action ran twice";
}

// Does without the fixture, whose dispatcher lives on the persistent object. Here it sits on an
// ordinary scene object that can be destroyed.
TEST(EngineMainThreadManagerLifetime, ARunPostedForADestroyedDispatcherDoesNothing)
{
    HeadlessEngine engine;
    Engine::Scene& scene = engine.OpenScene("Scene", [](Engine::Scene&) {});
    Engine::SceneObject& object = scene.CreateObject("Services");
    auto& dispatcher = object.AddComponent<EngineMainThreadManager>();
    dispatcher.Initialize(engine.Context().mainThread);
    bool ran = false;
    dispatcher.EnqueueAction([&] { ran = true; });
    object.Destroy();
    // Applied before any frame runs, so the dispatcher is gone while the run it posted is still
    // outstanding. The reference to it must not be used from here on.
    engine.Scenes().ApplyPendingChanges();

    engine.RunFrames(2);
    EXPECT_FALSE(ran);
}

} // namespace
} // namespace Korvale::Library::Scene
