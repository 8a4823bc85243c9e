/*
 * Drives FileSystemAsyncTextWriter in cooperative mode, where queued texts are written by explicit
 * CooperativeJob::RunSteps calls instead of a worker thread. A recording file manager notes the
 * path and thread of each write, and a recording error handler notes failures, so the tests can
 * assert after each step what has been written. Suspend and Quit write the queue themselves,
 * without RunSteps, as far as the drain time allows.
 */
#include "engine/platform/CooperativeJob.h"
#include "library/persistency/FileSystemAsyncTextWriter.h"
#include "library/persistency/IFileManager.h"
#include "library/persistency/ITextWriteErrorHandler.h"
#include "library/persistency/TextFileData.h"

#include <chrono>
#include <gtest/gtest.h>
#include <string>
#include <thread>
#include <vector>

namespace Korvale::Library::Persistency
{
namespace
{

namespace fs = std::filesystem;
using Engine::CooperativeJob;
using Engine::WorkerMode;

// Records the writes in order, with the thread each ran on, and fails the paths it is told to.
class RecordingFileManager final : public IFileManager
{
public:
    FileIOResult WriteFile(const fs::path& path, std::string_view, bool, bool) override
    {
        // Recorded before the result is chosen, so a path told to fail still appears in written.
        written.push_back(path.native());
        threads.push_back(std::this_thread::get_id());
        return path.native() == failingPath ? FileIOResult::IOException : FileIOResult::OK;
    }
    FileIOResult ReadFile(const fs::path&, std::string&) override { return FileIOResult::IOException; }
    bool FileExists(const fs::path&) override { return false; }
    FileIOResult MoveFile(const fs::path&, const fs::path&) override { return FileIOResult::IOException; }
    FileIOResult RemoveInterruptedWrite(const fs::path&) override { return FileIOResult::IOException; }

    std::vector<std::string> written;
    std::vector<std::thread::id> threads;
    std::string failingPath;
};

class RecordingErrorHandler final : public ITextWriteErrorHandler
{
public:
    void HandleError(const std::shared_ptr<const TextFileData>& textFileData, std::string_view cause) override
    {
        // Keeps path and cause as one string, such as "bad:" followed by the cause; the cause is
        // copied because it arrives as a view.
        errors.push_back(textFileData->FilePath().native() + ":" + std::string(cause));
    }
    std::vector<std::string> errors;
};

std::shared_ptr<const TextFileData> Item(const std::string& path)
{
    return std::make_shared<const TextFileData>(path, "text");
}

// The writer where the platform has no threads: one queued text per step between frames, on the
// main thread, with the same queue order, suspension and quitting as the threaded writer.
class CooperativeTextWriterTest : public ::testing::Test
{
protected:
    // The writer holds pointers to files and errors, so both are declared before it and are
    // destroyed after it.
    RecordingFileManager files;
    RecordingErrorHandler errors;
    FileSystemAsyncTextWriter writer{&files, &errors, FileSystemAsyncTextWriter::DRAIN_TIMEOUT,
                                     WorkerMode::Cooperative};
};

TEST_F(CooperativeTextWriterTest, WritesOneQueuedTextPerStepInQueueOrderOnTheMainThread)
{
    writer.EnqueueForWrite(Item("a"));
    writer.EnqueueForWrite(Item("b"));
    // Queuing alone writes nothing; the text waits for a step.
    EXPECT_TRUE(files.written.empty());

    // RunSteps returns 1 when a text was written and 0 when nothing was ready, so the third call
    // shows the queue is empty.
    EXPECT_EQ(CooperativeJob::RunSteps(), 1U);
    EXPECT_EQ(files.written, (std::vector<std::string>{"a"}));
    EXPECT_EQ(CooperativeJob::RunSteps(), 1U);
    EXPECT_EQ(CooperativeJob::RunSteps(), 0U);
    EXPECT_EQ(files.written, (std::vector<std::string>{"a", "b"}));
    // The parentheses select the count constructor: two copies of this thread's id, one per write.
    EXPECT_EQ(files.threads, (std::vector<std::thread::id>(2, std::this_thread::get_id())));
}

TEST_F(CooperativeTextWriterTest, SuspendWritesWhatIsQueuedAndLaterTextsWaitForResume)
{
    writer.EnqueueForWrite(Item("before"));
    // Suspend itself writes "before"; no step runs between the two calls.
    writer.Suspend();
    EXPECT_TRUE(writer.Suspended());
    EXPECT_EQ(files.written, (std::vector<std::string>{"before"}));

    writer.EnqueueForWrite(Item("while suspended"));
    // The queue holds a text here, yet the step does nothing because the writer is suspended.
    EXPECT_EQ(CooperativeJob::RunSteps(), 0U);
    EXPECT_EQ(files.written.size(), 1U);

    writer.Resume();
    EXPECT_EQ(CooperativeJob::RunSteps(), 1U);
    EXPECT_EQ(files.written, (std::vector<std::string>{"before", "while suspended"}));
}

TEST_F(CooperativeTextWriterTest, QuitWritesEverythingQueuedAlsoWhileSuspended)
{
    writer.Suspend();
    writer.EnqueueForWrite(Item("x"));
    writer.EnqueueForWrite(Item("y"));

    // Quit overrides the suspension for the writing but does not clear it, as the last expectation
    // shows.
    writer.Quit();

    EXPECT_EQ(files.written, (std::vector<std::string>{"x", "y"}));
    EXPECT_TRUE(writer.Suspended());
}

TEST_F(CooperativeTextWriterTest, AFailedWriteIsReportedAndTheNextOneStillRuns)
{
    files.failingPath = "bad";
    writer.EnqueueForWrite(Item("bad"));
    writer.EnqueueForWrite(Item("good"));

    // One step per text: the first meets the failure, the second shows that the queue goes on
    // after it.
    CooperativeJob::RunSteps();
    CooperativeJob::RunSteps();

    EXPECT_EQ(files.written, (std::vector<std::string>{"bad", "good"}));
    ASSERT_EQ(errors.errors.size(), 1U);
    // Finding "bad:" at position 0 is a starts-with test, which leaves the wording of the cause
    // open.
    EXPECT_EQ(errors.errors[0].rfind("bad:", 0), 0U);
}

TEST(CooperativeTextWriterDrain, PastTheDrainTimeSuspendLeavesTheRestQueuedForResume)
{
    RecordingFileManager files;
    // With a drain time of zero, Suspend has no time to write anything, so both texts stay queued.
    // No error handler is given, which the writer accepts.
    FileSystemAsyncTextWriter writer(&files, nullptr, std::chrono::milliseconds(0), WorkerMode::Cooperative);
    writer.EnqueueForWrite(Item("a"));
    writer.EnqueueForWrite(Item("b"));

    writer.Suspend();
    EXPECT_TRUE(files.written.empty());

    // Resume makes the kept texts ready again in their old order, and two steps write them.
    writer.Resume();
    CooperativeJob::RunSteps();
    CooperativeJob::RunSteps();
    EXPECT_EQ(files.written, (std::vector<std::string>{"a", "b"}));
}

} // namespace
} // namespace Korvale::Library::Persistency
