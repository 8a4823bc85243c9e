#include "common/persistency/model/serializers/json/GeneralInfoJsonSerializer.h"
#include "library/logging/DisabledLogger.h"
#include "library/persistency/FileManager.h"
#include "support/TemporaryDirectory.h"

#include <chrono>
#include <csignal>
#include <gtest/gtest.h>
#include <random>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace Korvale::Tavrine::Common::Persistency
{
namespace
{

namespace fs = std::filesystem;
using Library::Persistency::FileIOResult;
using Model::GeneralPersistentInfo;

constexpr int KILLS = 300;

GeneralPersistentInfo Record(int runCount)
{
    GeneralPersistentInfo record;
    record.SetRunCount(runCount);
    // A longer record widens the moments at which a write can be cut short.
    record.SetLastLevelId(std::string(2000, 'x'));
    return record;
}

// Runs in the child: counts on from the stored record and writes every count, until it is killed.
// Tells the parent through `started` once the first write is complete, so each kill lands inside the
// loop of writes whatever the child's start-up costs.
[[noreturn]] void WriteForever(const fs::path& path, int started)
{
    Library::Logging::DisabledLogger logger;
    Library::Persistency::FileManager files(&logger);
    Model::Serializers::Json::GeneralInfoJsonSerializer serializer(&logger);
    std::string text;
    files.ReadFile(path, text);
    for (int count = serializer.Deserialize(text)->RunCount() + 1;; ++count)
    {
        files.WriteFile(path, *serializer.Serialize(Record(count)), false, true);
        if (started >= 0)
        {
            const char signal = 1;
            if (::write(started, &signal, 1) != 1)
            {
                _exit(1);
            }
            ::close(started);
            started = -1;
        }
    }
}

TEST(CrashConsistencyTest, AWriterKilledAtAnyMomentLeavesTheOldOrTheNewRecord)
{
    Testing::TemporaryDirectory directory;
    const fs::path path = directory.Path() / "persist" / "general.dat";
    Library::Logging::DisabledLogger logger;
    Library::Persistency::FileManager files(&logger);
    Model::Serializers::Json::GeneralInfoJsonSerializer serializer(&logger);
    ASSERT_EQ(files.WriteFile(path, *serializer.Serialize(Record(0)), false, true), FileIOResult::OK);
    const unsigned seed = std::random_device{}();
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> delayMicroseconds(0, 3000);
    int lastCount = 0;

    for (int kill = 0; kill < KILLS; ++kill)
    {
        int started[2];
        ASSERT_EQ(::pipe(started), 0);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0)
        {
            ::close(started[0]);
            WriteForever(path, started[1]);
        }
        ::close(started[1]);
        char signal = 0;
        const bool childStarted = ::read(started[0], &signal, 1) == 1;
        ::close(started[0]);
        std::this_thread::sleep_for(std::chrono::microseconds(delayMicroseconds(random)));
        ::kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(childStarted && WIFSIGNALED(status)) << "the writer ended by itself";

        std::string text;
        ASSERT_EQ(files.ReadFile(path, text), FileIOResult::OK) << "after kill " << kill;
        ASSERT_FALSE(text.empty()) << "after kill " << kill;
        const auto record = serializer.Deserialize(text);
        ASSERT_TRUE(record.has_value()) << "after kill " << kill << ": " << text.substr(0, 80);
        ASSERT_EQ(text, *serializer.Serialize(Record(record->RunCount()))) << "after kill " << kill;
        ASSERT_GE(record->RunCount(), lastCount) << "after kill " << kill;
        lastCount = record->RunCount();
    }
    // Every child completed at least one write before it was killed.
    EXPECT_GE(lastCount, KILLS);
    // An interrupted write leaves at most its temporary file, which the next write reuses.
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(path.parent_path()))
    {
        names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    EXPECT_TRUE(names == std::vector<std::string>{"general.dat"} ||
                names == (std::vector<std::string>{"general.dat", "general.dat.tmp"}));
    RecordProperty("records_written", lastCount);
}

} // namespace
} // namespace Korvale::Tavrine::Common::Persistency
