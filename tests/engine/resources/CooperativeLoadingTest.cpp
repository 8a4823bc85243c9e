/*
 * Loads assets through a manager in cooperative mode and checks what happens at each point.
 * LoadAsync only queues a request, CooperativeJob::RunSteps reads and decodes on the calling
 * thread, and MainThreadQueue::RunPending marks the request done. The tests play the part of the
 * frame loop by calling the last two by hand, in that order. CooperativeJob is reached through
 * static calls, so a load left queued by one test would show up in another's step counts.
 */
#include "engine/core/LogSink.h"
#include "engine/core/MainThreadQueue.h"
#include "engine/platform/CooperativeJob.h"
#include "engine/resources/ResourceManager.h"
#include "engine/resources/TextAsset.h"

#include <gtest/gtest.h>
#include <string>
#include <thread>
#include <vector>

namespace Korvale::Engine
{
namespace
{

class RecordingLogSink final : public ILogSink
{
public:
    void Write(LogLevel, std::string_view message) override { messages.emplace_back(message); }
    std::vector<std::string> messages;
};

// Asynchronous loads where the platform has no threads: read and decoded on the main thread, one
// file per step between frames, completed by the frame's main-thread phase as on a desktop.
class CooperativeLoadingTest : public ::testing::Test
{
protected:
    // The queue and the log are handed to the manager's constructor, so they are declared before
    // it and are destroyed after it.
    MainThreadQueue mainThread;
    RecordingLogSink log;
    ResourceManager resources{std::filesystem::path(TAVRINE_TEST_FIXTURES_DIR) / "resources", mainThread, log,
                              WorkerMode::Cooperative};
};

TEST_F(CooperativeLoadingTest, EachStepLoadsOneFileOnTheMainThreadAndTheFrameCompletesIt)
{
    const auto caller = std::this_thread::get_id();
    std::thread::id decodedOn;
    resources.RegisterType<std::string>("probe", {".txt"},
                                        [&](const std::string& bytes)
                                        {
                                            decodedOn = std::this_thread::get_id();
                                            return std::make_shared<const std::string>(bytes);
                                        });
    const auto greeting = resources.LoadAsync<TextAsset>("greeting");
    const auto number = resources.LoadAsync<TextAsset>("number");
    const auto probe = resources.LoadAsync<std::string>("greeting");

    // Running the queue before any step shows that neither LoadAsync nor the queue does the
    // loading itself.
    mainThread.RunPending();
    EXPECT_FALSE(greeting->IsDone());

    // The step has loaded the file, but the request stays open until the queue runs.
    EXPECT_EQ(CooperativeJob::RunSteps(), 1U);
    EXPECT_FALSE(greeting->IsDone());
    mainThread.RunPending();
    ASSERT_TRUE(greeting->IsDone());
    EXPECT_EQ(greeting->Asset()->text, "hello content\n");
    EXPECT_FALSE(number->IsDone());

    // Three requests need three steps: "greeting" asked for as a string is a load of its own
    // beside the TextAsset one. The fourth call finds nothing and returns 0.
    EXPECT_EQ(CooperativeJob::RunSteps(), 1U);
    EXPECT_EQ(CooperativeJob::RunSteps(), 1U);
    EXPECT_EQ(CooperativeJob::RunSteps(), 0U);
    mainThread.RunPending();
    ASSERT_TRUE(number->IsDone());
    EXPECT_EQ(number->Asset()->text, "{\"n\": 1}\n");
    ASSERT_TRUE(probe->IsDone());
    EXPECT_EQ(decodedOn, caller);
}

TEST_F(CooperativeLoadingTest, AFailedLoadCompletesEmptyWithItsReasonLogged)
{
    const auto missing = resources.LoadAsync<TextAsset>("missing");

    CooperativeJob::RunSteps();
    mainThread.RunPending();

    ASSERT_TRUE(missing->IsDone());
    EXPECT_EQ(missing->Asset(), nullptr);
    ASSERT_EQ(log.messages.size(), 1U);
    EXPECT_NE(log.messages[0].find("'missing'"), std::string::npos);
}

TEST_F(CooperativeLoadingTest, WaitingForTheLoadsPerformsThemAll)
{
    const auto greeting = resources.LoadAsync<TextAsset>("greeting");
    const auto number = resources.LoadAsync<TextAsset>("number");

    // Waiting takes the place of the steps, so RunSteps has nothing left below, but RunPending is
    // still called to complete the requests.
    resources.WaitForAsyncLoads();
    mainThread.RunPending();

    EXPECT_TRUE(greeting->IsDone());
    EXPECT_TRUE(number->IsDone());
    EXPECT_EQ(CooperativeJob::RunSteps(), 0U);
}

TEST(CooperativeLoadingLifetime, LoadsStillQueuedWhenTheManagerEndsAreDropped)
{
    MainThreadQueue mainThread;
    RecordingLogSink log;
    // Declared outside the block so that the request outlives the manager and can still be asked
    // for its state.
    std::shared_ptr<const ResourceRequest<TextAsset>> request;
    {
        ResourceManager resources(std::filesystem::path(TAVRINE_TEST_FIXTURES_DIR) / "resources", mainThread,
                                  log, WorkerMode::Cooperative);
        request = resources.LoadAsync<TextAsset>("greeting");
    }
    EXPECT_EQ(CooperativeJob::RunSteps(), 0U);
    EXPECT_FALSE(request->IsDone());
}

} // namespace
} // namespace Korvale::Engine
