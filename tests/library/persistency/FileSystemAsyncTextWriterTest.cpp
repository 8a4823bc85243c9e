/*
 * Tests FileSystemAsyncTextWriter with its real worker thread. Most tests replace the file system
 * by a scripted file manager that records writes and can hold one of them midway, which lets a
 * test bring the worker to a known point before it suspends or resumes the writer. One test uses
 * the real FileManager in a temporary directory. File managers and error handlers are declared
 * before the writer, since its worker uses them until the writer is destroyed.
 */
#include "library/persistency/FileSystemAsyncTextWriter.h"

#include "library/persistency/FileManager.h"
#include "library/persistency/ITextWriteErrorHandler.h"
#include "library/persistency/TextFileData.h"
#include "library/utils/Exceptions.h"
#include "support/RecordingLogger.h"
#include "support/TemporaryDirectory.h"

#include <chrono>
#include <condition_variable>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <mutex>
#include <pthread.h>
#include <string>
#include <thread>
#include <vector>

namespace Korvale::Library::Persistency
{
namespace
{

using namespace std::chrono_literals;
namespace fs = std::filesystem;

// A test never waits longer than this for the worker; reaching it means the writer is stuck.
constexpr auto STUCK = 20s;

// Records the writes the worker performs (and on which thread), can hold one path's write until
// released, and can fail chosen paths.
class ScriptedFileManager final : public IFileManager
{
public:
    struct Write
    {
        std::string path;
        std::string content;
        std::string threadName;
    };

    // Runs on the worker. It counts the write as started, waits if the path is held, then records
    // it as finished and looks up the result. A failing path is therefore recorded as finished
    // too.
    FileIOResult WriteFile(const fs::path& path, std::string_view content, bool append,
                           bool createDirectory) override
    {
        // Linux limits thread names to 16 bytes including the final null.
        char name[16] = {};
        pthread_getname_np(pthread_self(), name, sizeof name);
        std::unique_lock guard(lock);
        EXPECT_FALSE(append);
        EXPECT_TRUE(createDirectory);
        ++started;
        // Signals before waiting, so WaitUntilStarted returns while the write is still held.
        changed.notify_all();
        // The wait gives up the mutex, so the test can call Release or read the records meanwhile.
        // Paths other than the held one pass at once.
        changed.wait(guard, [&] { return path != heldPath || released; });
        finished.push_back({path.native(), std::string(content), name});
        changed.notify_all();
        const auto failure = failures.find(path.native());
        return failure == failures.end() ? FileIOResult::OK : failure->second;
    }
    FileIOResult ReadFile(const fs::path&, std::string&) override { return FileIOResult::IOException; }
    bool FileExists(const fs::path&) override { return false; }
    FileIOResult MoveFile(const fs::path&, const fs::path&) override { return FileIOResult::IOException; }
    FileIOResult RemoveInterruptedWrite(const fs::path&) override { return FileIOResult::IOException; }

    // Holds one path at a time and must be called before that path's write begins, or the write
    // passes through.
    void Hold(const std::string& path)
    {
        const std::lock_guard guard(lock);
        heldPath = path;
    }
    // Release is final for this object: released is not set back, so a later Hold would have no
    // effect.
    void Release()
    {
        const std::lock_guard guard(lock);
        released = true;
        changed.notify_all();
    }
    void Fail(const std::string& path, FileIOResult result)
    {
        const std::lock_guard guard(lock);
        failures[path] = result;
    }
    // The count runs from the construction of this object, not from the call. False means the time
    // ran out.
    bool WaitUntilStarted(std::size_t count)
    {
        std::unique_lock guard(lock);
        return changed.wait_for(guard, STUCK, [&] { return started >= count; });
    }
    // Finished means recorded here; the writer may still have to process the result, such as
    // calling an error handler.
    bool WaitUntilFinished(std::size_t count)
    {
        std::unique_lock guard(lock);
        return changed.wait_for(guard, STUCK, [&] { return finished.size() >= count; });
    }
    // Returns a copy made under the lock, because the worker may append while the test looks at
    // the list.
    std::vector<Write> Finished() const
    {
        const std::lock_guard guard(lock);
        return finished;
    }
    std::vector<std::string> FinishedPaths() const
    {
        std::vector<std::string> paths;
        // Finished takes the lock itself. Taking it here too would deadlock, as std::mutex is not
        // recursive.
        for (const Write& write : Finished())
        {
            paths.push_back(write.path);
        }
        return paths;
    }

private:
    // Guards the fields below; mutable so that the const readers can lock it.
    mutable std::mutex lock;
    std::condition_variable changed;
    std::size_t started = 0;
    std::vector<Write> finished;
    std::string heldPath;
    bool released = false;
    std::map<std::string, FileIOResult> failures;
};

// Appends "<who>:<path>:<cause>" to a shared trace, so the order of several handlers shows.
class TracingErrorHandler final : public ITextWriteErrorHandler
{
public:
    // Keeps references to the trace and its mutex, so both must outlive the handler. Handlers
    // sharing a trace must share the mutex too.
    TracingErrorHandler(std::string who, std::vector<std::string>& trace, std::mutex& lock)
        : who(std::move(who))
        , trace(trace)
        , lock(lock)
    {
    }
    void HandleError(const std::shared_ptr<const TextFileData>& textFileData,
                     std::string_view errorCause) override
    {
        const std::lock_guard guard(lock);
        trace.push_back(who + ":" + textFileData->FilePath().native() + ":" + std::string(errorCause));
    }

private:
    std::string who;
    std::vector<std::string>& trace;
    std::mutex& lock;
};

std::shared_ptr<const TextFileData> Item(const std::string& path, const std::string& text = "text")
{
    return std::make_shared<const TextFileData>(path, text);
}

std::vector<std::string> Paths(std::initializer_list<const char*> paths)
{
    return {paths.begin(), paths.end()};
}

TEST(FileSystemAsyncTextWriterTest, WritesInQueueOrderOnTheFileSaverWorkerThread)
{
    ScriptedFileManager files;
    FileSystemAsyncTextWriter writer(&files, nullptr);
    std::vector<std::string> expected;
    for (int i = 0; i < 50; ++i)
    {
        // Paths repeat after seven, so file0 is queued with the texts 0, 7, 14 and so on up to 49.
        // Comparing paths and contents shows that repeated writes to a path are neither merged nor
        // reordered.
        expected.push_back("file" + std::to_string(i % 7));
        writer.EnqueueForWrite(Item(expected.back(), std::to_string(i)));
    }

    ASSERT_TRUE(files.WaitUntilFinished(expected.size()));

    EXPECT_EQ(files.FinishedPaths(), expected);
    const auto writes = files.Finished();
    for (std::size_t i = 0; i < writes.size(); ++i)
    {
        EXPECT_EQ(writes[i].content, std::to_string(i));
        EXPECT_EQ(writes[i].threadName, "FileSaverWorker");
    }
}

TEST(FileSystemAsyncTextWriterTest, SuspendPerformsTheWritesAlreadyQueuedFirst)
{
    ScriptedFileManager files;
    files.Hold("a");
    FileSystemAsyncTextWriter writer(&files, nullptr);
    for (const char* path : {"a", "b", "c", "d"})
    {
        writer.EnqueueForWrite(Item(path));
    }
    ASSERT_TRUE(files.WaitUntilStarted(1));

    // Suspend blocks until the queue is written, and the worker is stuck in "a", so it needs a
    // thread of its own while this one releases the write.
    std::thread suspending([&] { writer.Suspend(); });
    files.Release();
    suspending.join();

    EXPECT_TRUE(writer.Suspended());
    EXPECT_EQ(files.FinishedPaths(), Paths({"a", "b", "c", "d"}));
}

TEST(FileSystemAsyncTextWriterTest, PastTheDrainTimeSuspendStopsAfterTheWriteInProgress)
{
    ScriptedFileManager files;
    files.Hold("b");
    FileSystemAsyncTextWriter writer(&files, nullptr, 0ms);
    for (const char* path : {"a", "b", "c", "d"})
    {
        writer.EnqueueForWrite(Item(path));
    }
    // Two started writes mean that "a" is done and the worker is inside "b", with "c" and "d"
    // still queued.
    ASSERT_TRUE(files.WaitUntilStarted(2));

    std::thread suspending([&] { writer.Suspend(); });
    // Waits until the suspension is in force. If "b" were released earlier, the worker could go on
    // to "c" and the expected list would be wrong.
    while (!writer.Suspended())
    {
        std::this_thread::yield();
    }
    files.Release();
    suspending.join();
    EXPECT_EQ(files.FinishedPaths(), Paths({"a", "b"}));

    // Queued while suspended: waits with the others, and nothing runs until Resume.
    writer.EnqueueForWrite(Item("e"));
    EXPECT_EQ(files.FinishedPaths(), Paths({"a", "b"}));

    writer.Resume();
    // The count covers the whole test: two writes from before the suspension and three after it.
    ASSERT_TRUE(files.WaitUntilFinished(5));
    EXPECT_EQ(files.FinishedPaths(), Paths({"a", "b", "c", "d", "e"}));
}

TEST(FileSystemAsyncTextWriterTest, RepeatedSuspendOrResumeChangesNothing)
{
    ScriptedFileManager files;
    FileSystemAsyncTextWriter writer(&files, nullptr);

    // Resuming a writer that isn't suspended must have no effect. The later pairs repeat a call
    // when its state is already reached, and "a" must still be written once.
    writer.Resume();
    EXPECT_FALSE(writer.Suspended());
    writer.Suspend();
    writer.Suspend();
    EXPECT_TRUE(writer.Suspended());
    writer.EnqueueForWrite(Item("a"));
    writer.Resume();
    writer.Resume();
    EXPECT_FALSE(writer.Suspended());

    ASSERT_TRUE(files.WaitUntilFinished(1));
    EXPECT_EQ(files.FinishedPaths(), Paths({"a"}));
}

// The window lost focus, then the game quits: what was queued meanwhile must still reach storage.
TEST(FileSystemAsyncTextWriterTest, QuittingWritesWhatWasQueuedWhileSuspended)
{
    ScriptedFileManager files;
    {
        FileSystemAsyncTextWriter writer(&files, nullptr);
        writer.EnqueueForWrite(Item("a"));
        writer.Suspend();
        writer.EnqueueForWrite(Item("b"));
        // "b" is written although the writer is suspended, and it is on record as soon as Quit
        // returns.
        writer.Quit();
        EXPECT_TRUE(writer.Suspended());
        EXPECT_EQ(files.FinishedPaths(), Paths({"a", "b"}));
        // A text queued after Quit must be written as well. It is checked after the scope ends, so
        // it may be written by Suspend or by the destructor.
        writer.EnqueueForWrite(Item("c"));
        writer.Suspend();
    }
    EXPECT_EQ(files.FinishedPaths(), Paths({"a", "b", "c"}));
}

struct HandlerCase
{
    const char* name;
    FileIOResult failure;
    bool itemHandler;
    bool writerHandler;
    std::vector<std::string> expectedTrace;
};

void PrintTo(const HandlerCase& c, std::ostream* os)
{
    *os << c.name;
}

class FileSystemAsyncTextWriterErrorTest : public ::testing::TestWithParam<HandlerCase>
{
};

// The trace shows both who was told and in which order, while the finished paths show "bad" once,
// so it was not tried again, and "good" after it.
TEST_P(FileSystemAsyncTextWriterErrorTest, AFailedWriteReachesTheItemsHandlerThenTheWritersAndIsNotRetried)
{
    const HandlerCase& c = GetParam();
    std::vector<std::string> trace;
    std::mutex traceLock;
    TracingErrorHandler writerHandler("writer", trace, traceLock);
    ScriptedFileManager files;
    files.Fail("bad", c.failure);
    FileSystemAsyncTextWriter writer(&files, c.writerHandler ? &writerHandler : nullptr);

    writer.EnqueueForWrite(
        c.itemHandler ? std::make_shared<const TextFileData>(
                            "bad", "text", std::make_shared<TracingErrorHandler>("item", trace, traceLock))
                      : Item("bad"));
    writer.EnqueueForWrite(Item("good"));
    ASSERT_TRUE(files.WaitUntilFinished(2));
    // A write counts as finished before its handlers run. Suspend brings the worker to rest, so
    // the trace can be read below without its lock.
    writer.Suspend();

    EXPECT_EQ(files.FinishedPaths(), Paths({"bad", "good"}));
    EXPECT_EQ(trace, c.expectedTrace);
}

// The cause a handler receives is the name of the result. With both handlers, the item's own comes
// first; with none, the failure passes without any effect on the queue.
INSTANTIATE_TEST_SUITE_P(
    Cases, FileSystemAsyncTextWriterErrorTest,
    ::testing::Values(
        HandlerCase{"BothHandlers",
                    FileIOResult::UnauthorizedAccessException,
                    true,
                    true,
                    {"item:bad:UnauthorizedAccessException", "writer:bad:UnauthorizedAccessException"}},
        HandlerCase{"WriterHandlerOnly", FileIOResult::IOException, false, true, {"writer:bad:IOException"}},
        HandlerCase{
            "ItemHandlerOnly", FileIOResult::ArgumentException, true, false, {"item:bad:ArgumentException"}},
        HandlerCase{"NoHandler", FileIOResult::IOException, false, false, {}}),
    [](const auto& info) { return info.param.name; });

TEST(FileSystemAsyncTextWriterTest, OnTheRealFileSystemTheLastOfTwoWritesWinsAndDestructionDrainsTheQueue)
{
    Testing::TemporaryDirectory directory;
    Testing::RecordingLogger logger;
    FileManager files(&logger);
    {
        // The inner scope matters: the destructor returns after the 22 queued writes are done, so
        // the files can be read below without waiting.
        FileSystemAsyncTextWriter writer(&files, nullptr);
        writer.EnqueueForWrite(Item((directory.Path() / "persist/general.dat").native(), "first"));
        writer.EnqueueForWrite(Item((directory.Path() / "persist/general.dat").native(), "second"));
        for (int i = 0; i < 20; ++i)
        {
            writer.EnqueueForWrite(
                Item((directory.Path() / "persist/levels" / std::to_string(i)).native(), "level"));
        }
    }

    std::string content;
    EXPECT_EQ(files.ReadFile(directory.Path() / "persist/general.dat", content), FileIOResult::OK);
    EXPECT_EQ(content, "second");
    // Exactly 20 entries means that no level is missing and no temporary file was left beside
    // them.
    EXPECT_EQ(
        std::distance(fs::directory_iterator(directory.Path() / "persist/levels"), fs::directory_iterator()),
        20);
    EXPECT_TRUE(logger.Lines().empty());
}

TEST(FileSystemAsyncTextWriterTest, MissingArgumentsAreTheCallersFault)
{
    ScriptedFileManager files;
    FileSystemAsyncTextWriter writer(&files, nullptr);
    // Leaving out the item's error handler is allowed, but passing a null one explicitly is
    // rejected. The writer's own handler may be null, as the construction above shows; its file
    // manager may not.
    const std::vector<std::pair<std::function<void()>, const char*>> calls = {
        {[] { TextFileData("", "text"); }, "filePath"},
        {[] { TextFileData(" \t", "text"); }, "filePath"},
        {[] { TextFileData("path", "text", nullptr); }, "errorHandler"},
        {[] { FileSystemAsyncTextWriter(nullptr, nullptr); }, "fileManager"},
        {[&] { writer.EnqueueForWrite(nullptr); }, "textFileData"},
    };
    for (const auto& [call, parameter] : calls)
    {
        try
        {
            call();
            ADD_FAILURE() << "no failure for " << parameter;
        }
        catch (const Utils::ArgumentException& failure)
        {
            EXPECT_EQ(failure.ParamName(), parameter);
        }
    }
}

// The position in the list is the expected number, 0 for OK up to 6 for ArgumentException, so
// reordering the enum or inserting a value fails here. Names must convert in both directions.
TEST(FileIOResultTest, ValuesAndNamesAreTheStoredOnes)
{
    const std::vector<std::pair<FileIOResult, const char*>> names = {
        {FileIOResult::OK, "OK"},
        {FileIOResult::IOException, "IOException"},
        {FileIOResult::UnauthorizedAccessException, "UnauthorizedAccessException"},
        {FileIOResult::SecurityException, "SecurityException"},
        {FileIOResult::NotSupportedException, "NotSupportedException"},
        {FileIOResult::ObjectDisposedException, "ObjectDisposedException"},
        {FileIOResult::ArgumentException, "ArgumentException"},
    };
    for (std::size_t i = 0; i < names.size(); ++i)
    {
        EXPECT_EQ(static_cast<std::size_t>(names[i].first), i);
        EXPECT_EQ(ToString(names[i].first), names[i].second);
        EXPECT_EQ(FileIOResultNamed(names[i].second), names[i].first);
    }
    // The lookup is case-sensitive, and an unknown name gives nullopt and no default result.
    EXPECT_EQ(FileIOResultNamed("ioexception"), std::nullopt);
}

} // namespace
} // namespace Korvale::Library::Persistency
