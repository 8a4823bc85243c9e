/*
 * Coroutine tasks are driven here through a headless engine, and a shared list of strings records
 * what ran and in which order. The fixture's scene adds "update" to that list in its frame update,
 * so an entry before or after it shows in which phase a task went on. A test starts tasks on the
 * owner object, runs frames by hand, then compares the list, the number of running tasks or a flag
 * set when a coroutine frame is destroyed. The tasks hold references to the list and the flags, so
 * both must outlive them.
 */
#include "engine/core/TaskScheduler.h"

#include "engine/core/AsyncOperation.h"
#include "engine/core/FrameClock.h"
#include "engine/core/TaskFramePool.h"
#include "engine/scene/Scene.h"
#include "support/HeadlessEngine.h"

#include <array>
#include <gtest/gtest.h>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace Korvale::Engine
{
namespace
{

using Testing::HeadlessEngine;
using Trace = std::vector<std::string>;

class TracingUpdater final : public Component, public IFrameUpdater
{
public:
    explicit TracingUpdater(Trace& trace)
        : trace(trace)
    {
    }
    void PerformFrameUpdate() override { trace.push_back("update"); }

private:
    Trace& trace;
};

// The test sets the flag by hand, so the frame in which a waiting task can first see the operation
// done is known exactly.
struct ManualOperation final : IAsyncOperation
{
    bool done = false;
    bool IsDone() const override { return done; }
    float Progress() const override { return done ? 1.0F : 0.0F; }
};

// Sets a flag when the task's frame is destroyed, whether it finished or was cut short.
struct FrameGuard
{
    // A reference, because the guard dies with the coroutine frame while the test reads the flag
    // afterwards.
    bool& destroyed;
    ~FrameGuard() { destroyed = true; }
};

class TaskSchedulerTest : public ::testing::Test
{
protected:
    TaskSchedulerTest()
    {
        engine.OpenScene("TaskScene",
                         [this](Scene& scene)
                         {
                             SceneObject& root = scene.CreateObject("Root");
                             scene.SetFrameUpdater(&root.AddComponent<TracingUpdater>(trace));
                             // The owner is a child of the object that carries the updater, so a
                             // test can destroy it and later frames still trace "update".
                             owner = &root.CreateChild("Owner");
                         });
    }

    // Declared before the engine, so they outlive the tasks that the engine ends when it closes.
    Trace trace;
    bool frameDestroyed = false;
    HeadlessEngine engine;
    // Nothing resets this pointer, so it must not be used once another scene has replaced
    // TaskScene.
    SceneObject* owner = nullptr;
};

Task NextFrameThenEndOfFrame(Trace& trace)
{
    trace.push_back("started");
    co_await NextFrame{};
    trace.push_back("next frame");
    co_await EndOfFrame{};
    trace.push_back("end of frame");
    co_await NextFrame{};
    trace.push_back("next frame again");
}

TEST_F(TaskSchedulerTest, ResumesEachWaitInItsPhaseOfTheFrame)
{
    owner->StartTask(NextFrameThenEndOfFrame(trace));
    // StartTask runs the body up to its first wait before it returns, so the entry is there
    // without a frame.
    EXPECT_EQ(trace, (Trace{"started"}));

    // One frame passes two waits: NextFrame resumes ahead of the update, and the EndOfFrame wait
    // reached there resumes after the update of the same frame.
    engine.RunFrame();
    EXPECT_EQ(trace, (Trace{"started", "next frame", "update", "end of frame"}));

    engine.RunFrame();
    EXPECT_EQ(trace,
              (Trace{"started", "next frame", "update", "end of frame", "next frame again", "update"}));
    EXPECT_EQ(engine.Context().tasks.RunningCount(), 0U);
}

Task WaitThenMark(Trace& trace, float seconds, bool realTime)
{
    if (realTime)
    {
        co_await WaitForSecondsRealtime{seconds};
    }
    else
    {
        co_await WaitForSeconds{seconds};
    }
    trace.push_back(realTime ? "real" : "game");
}

TEST_F(TaskSchedulerTest, GameTimeWaitsStandStillWhileTimeIsStoppedAndRealTimeWaitsDoNot)
{
    owner->StartTask(WaitThenMark(trace, 0.5F, false));
    owner->StartTask(WaitThenMark(trace, 0.5F, true));
    // Both tasks are already waiting when the scale changes, so a wait has to follow the clock as
    // it runs rather than an end fixed at its start.
    engine.Context().clock.SetTimeScale(0.0F);

    // Four frames of 0.25 s make 1 s of real time, past the 0.5 s wait, but 0 s of game time.
    for (int i = 0; i < 4; ++i)
    {
        engine.RunFrame(0.25);
    }
    EXPECT_EQ(std::count(trace.begin(), trace.end(), "real"), 1);
    EXPECT_EQ(std::count(trace.begin(), trace.end(), "game"), 0);

    engine.Context().clock.SetTimeScale(1.0F);
    // The first frame brings game time to 0.25 s of the 0.5 s, and the second reaches the end.
    // Both values are exact in binary.
    engine.RunFrame(0.25);
    EXPECT_EQ(std::count(trace.begin(), trace.end(), "game"), 0);
    engine.RunFrame(0.25);
    EXPECT_EQ(std::count(trace.begin(), trace.end(), "game"), 1);
}

TEST_F(TaskSchedulerTest, GameTimeWaitsFollowTheTimeScale)
{
    owner->StartTask(WaitThenMark(trace, 1.0F, false));
    engine.Context().clock.SetTimeScale(2.0F);
    // At scale 2 a frame of 0.25 s counts as 0.5 s of game time, so the 1 s wait ends in the
    // second frame.
    engine.RunFrame(0.25);
    EXPECT_TRUE(trace == Trace{"update"});
    engine.RunFrame(0.25);
    EXPECT_EQ(std::count(trace.begin(), trace.end(), "game"), 1);
}

TEST_F(TaskSchedulerTest, AZeroWaitStillWaitsForTheNextFrame)
{
    owner->StartTask(WaitThenMark(trace, 0.0F, false));
    EXPECT_TRUE(trace.empty());
    engine.RunFrame();
    EXPECT_EQ(trace, (Trace{"game", "update"}));
}

// The task keeps a reference to the operation, which must therefore live until the wait is over.
// In the test below the task ends before its local operation goes out of scope.
Task WaitForOperation(Trace& trace, const IAsyncOperation& operation)
{
    co_await WaitUntilDone{operation};
    trace.push_back("done");
}

TEST_F(TaskSchedulerTest, WaitsUntilTheOperationIsDone)
{
    ManualOperation operation;
    owner->StartTask(WaitForOperation(trace, operation));
    engine.RunFrames(3);
    EXPECT_EQ(std::count(trace.begin(), trace.end(), "done"), 0);

    operation.done = true;
    engine.RunFrame();
    // With "update" last, "done" must have been added earlier in the frame, so the wait is checked
    // before the scene's update.
    EXPECT_EQ(trace.back(), "update");
    EXPECT_EQ(std::count(trace.begin(), trace.end(), "done"), 1);
}

// The loop has no exit of its own, so the guard's flag shows that the suspended frame was
// destroyed from outside.
Task GuardedForever(Trace& trace, bool& frameDestroyed)
{
    FrameGuard guard{frameDestroyed};
    while (true)
    {
        co_await NextFrame{};
        trace.push_back("tick");
    }
}

TEST_F(TaskSchedulerTest, ATaskEndsWithTheObjectItBelongsTo)
{
    owner->StartTask(GuardedForever(trace, frameDestroyed));
    engine.RunFrame();
    ASSERT_EQ(std::count(trace.begin(), trace.end(), "tick"), 1);

    owner->Destroy();
    // Checked before another frame runs: destroying the object ends its task within the call.
    EXPECT_TRUE(frameDestroyed);
    engine.RunFrames(2);
    EXPECT_EQ(std::count(trace.begin(), trace.end(), "tick"), 1);
    EXPECT_EQ(engine.Context().tasks.RunningCount(), 0U);
}

TEST_F(TaskSchedulerTest, ATaskEndsWhenItsSceneIsReplaced)
{
    owner->StartTask(GuardedForever(trace, frameDestroyed));
    engine.OpenScene("Other", [](Scene&) {});
    EXPECT_TRUE(frameDestroyed);
    EXPECT_EQ(engine.Context().tasks.RunningCount(), 0U);
}

Task Child(Trace& trace, bool fail)
{
    trace.push_back("child started");
    co_await NextFrame{};
    if (fail)
    {
        throw std::runtime_error("child failed");
    }
    trace.push_back("child finished");
}

Task Parent(Trace& trace, bool childFails)
{
    try
    {
        // Awaiting a task starts it at once, and an exception that leaves the child is thrown
        // again from this expression, inside the try block.
        co_await Child(trace, childFails);
        trace.push_back("parent resumed");
    }
    catch (const std::runtime_error& failure)
    {
        trace.push_back(std::string("parent caught ") + failure.what());
    }
}

TEST_F(TaskSchedulerTest, AnAwaitedTaskRunsToItsEndBeforeTheAwaitingOneGoesOn)
{
    owner->StartTask(Parent(trace, false));
    EXPECT_EQ(trace, (Trace{"child started"}));
    engine.RunFrame();
    // The child's end and the parent's next line fall in the same frame, both before the update,
    // so awaiting a task costs no extra frame.
    EXPECT_EQ(trace, (Trace{"child started", "child finished", "parent resumed", "update"}));
}

TEST_F(TaskSchedulerTest, AFailureOfAnAwaitedTaskReachesTheAwaitingOne)
{
    owner->StartTask(Parent(trace, true));
    engine.RunFrame();
    EXPECT_EQ(trace, (Trace{"child started", "parent caught child failed", "update"}));
}

Task FailAfterAFrame()
{
    // The wait puts the throw in a later resume instead of inside the StartTask call.
    co_await NextFrame{};
    throw std::runtime_error("broken task");
}

Task WaitsOfEveryKind(Trace& trace)
{
    co_await NextFrame{};
    co_await EndOfFrame{};
    co_await WaitForSeconds{30.0F};
    co_await WaitForSecondsRealtime{30.0F};
    co_await Child(trace, false);
    trace.push_back("all waits passed");
}

TEST_F(TaskSchedulerTest, ATaskRunToItsEndAtOncePassesEveryWaitWithinTheCall)
{
    // Game time stands still: only running at once gets past the game-time wait.
    engine.Context().clock.SetTimeScale(0.0F);
    // No frame is run here, so the two waits of 30 seconds and the waits of the nested child must
    // be passed by the call itself.
    engine.Context().tasks.RunToEnd(WaitsOfEveryKind(trace));
    EXPECT_EQ(trace, (Trace{"child started", "child finished", "all waits passed"}));
    EXPECT_EQ(engine.Context().tasks.RunningCount(), 0U);

    // RunToEnd hands the exception to its caller, whereas a task begun with StartTask has its
    // failure logged.
    EXPECT_THROW(engine.Context().tasks.RunToEnd(FailAfterAFrame()), std::runtime_error);
}

TEST_F(TaskSchedulerTest, AFailureThatEscapesATaskIsLoggedAndEndsOnlyThatTask)
{
    owner->StartTask(FailAfterAFrame());
    owner->StartTask(GuardedForever(trace, frameDestroyed));
    // The failing task was started first and throws in the first frame. The other one still ticks
    // in both frames, so the failure does not cut the pass over the tasks short.
    engine.RunFrames(2);
    EXPECT_TRUE(engine.Log().Contains("A task failed: broken task"));
    EXPECT_EQ(std::count(trace.begin(), trace.end(), "tick"), 2);
    EXPECT_EQ(engine.Context().tasks.RunningCount(), 1U);
}

Task StartAnother(Trace& trace, SceneObject& object)
{
    object.StartTask(WaitThenMark(trace, 0.0F, false));
    trace.push_back("started another");
    // Without a wait in the body, this co_return is what makes the function a coroutine.
    co_return;
}

TEST_F(TaskSchedulerTest, ATaskStartedByATaskWaitsForTheNextFrameLikeAnyOther)
{
    // The inner StartTask is called while the outer one is still running its task, so the
    // scheduler must accept a new task in the middle of a start.
    owner->StartTask(StartAnother(trace, *owner));
    EXPECT_EQ(trace, (Trace{"started another"}));
    engine.RunFrame();
    EXPECT_EQ(trace, (Trace{"started another", "game", "update"}));
}

// The body never uses the pool; passing it is enough to choose where the frame is allocated. The
// guard is a local of that frame, so its flag turns true when the task ends.
Task PooledWait(TaskFramePool& /*frames*/, Trace& trace, bool& destroyed, int frames)
{
    const FrameGuard guard{destroyed};
    for (int i = 0; i < frames; ++i)
    {
        co_await NextFrame{};
    }
    trace.push_back("pooled");
}

Task LargePooledWait(TaskFramePool& /*frames*/, Trace& trace)
{
    // The array is read after the wait, so it has to live in the coroutine frame, which then
    // cannot fit a block of 512 bytes. A 'z' shows that its contents survived the suspension.
    std::array<char, 4096> scratch{};
    co_await NextFrame{};
    trace.push_back(std::string(1, scratch[0] == 0 ? 'z' : 'x'));
}

// A task takes its frame from the pool among its parameters and gives it back when it ends; one that
// finds the pool in use or too small for it runs all the same from the heap.
TEST_F(TaskSchedulerTest, APooledTaskKeepsItsFrameInThePoolWhileItRuns)
{
    // With a single block, the first task takes it and the second finds none free. The first ends
    // after one frame and gives the block back, while the second goes on for another frame.
    TaskFramePool pool(1, 512);
    bool firstDestroyed = false;
    bool secondDestroyed = false;
    owner->StartTask(PooledWait(pool, trace, firstDestroyed, 1));
    EXPECT_EQ(pool.FreeBlocks(), 0U);
    owner->StartTask(PooledWait(pool, trace, secondDestroyed, 2));
    owner->StartTask(LargePooledWait(pool, trace));
    engine.RunFrame();
    EXPECT_TRUE(firstDestroyed);
    EXPECT_EQ(pool.FreeBlocks(), 1U);
    engine.RunFrame();
    EXPECT_TRUE(secondDestroyed);
    EXPECT_EQ(trace, (Trace{"pooled", "z", "update", "pooled", "update"}));

    owner->StartTask(PooledWait(pool, trace, firstDestroyed, 1));
    EXPECT_EQ(pool.FreeBlocks(), 0U);
    engine.RunFrame();
    EXPECT_EQ(pool.FreeBlocks(), 1U);
}

// The frame is destroyed after its pool has gone: its block stays valid until then.
TEST_F(TaskSchedulerTest, ATaskFrameMayOutliveItsPool)
{
    auto pool = std::make_unique<TaskFramePool>(2, 512);
    // A thousand waits keep the task suspended throughout the test, so its frame still occupies a
    // block when the pool goes.
    owner->StartTask(PooledWait(*pool, trace, frameDestroyed, 1000));
    engine.RunFrame();
    pool.reset();
    engine.RunFrame();
    owner->Destroy();
    EXPECT_TRUE(frameDestroyed);
    engine.RunFrame();
    EXPECT_EQ(engine.Context().tasks.RunningCount(), 0U);
}

// The name is taken by value, so it is stored in the coroutine frame. A reference would dangle
// after the first wait, because the caller's temporary string is gone by then.
Task MarkEachFrame(Trace& trace, std::string name, int frames)
{
    for (int i = 0; i < frames; ++i)
    {
        co_await NextFrame{};
        trace.push_back(name);
    }
}

// Tasks that end are swept out between frames and their records start the next tasks; the others
// keep their order.
TEST_F(TaskSchedulerTest, TasksGoOnInTheirOrderAsOthersEndAndStart)
{
    // The later rounds run on what the earlier ones left behind. In each, "a" ends after the first
    // frame, "c" after the second and "b" after the third, so gaps open in front of and behind a
    // task that is still running.
    for (int round = 0; round < 3; ++round)
    {
        trace.clear();
        owner->StartTask(MarkEachFrame(trace, "a", 1));
        owner->StartTask(MarkEachFrame(trace, "b", 3));
        owner->StartTask(MarkEachFrame(trace, "c", 2));
        engine.RunFrames(3);
        EXPECT_EQ(trace, (Trace{"a", "b", "c", "update", "b", "c", "update", "b", "update"}));
        EXPECT_EQ(engine.Context().tasks.RunningCount(), 0U);
    }
}

} // namespace
} // namespace Korvale::Engine
