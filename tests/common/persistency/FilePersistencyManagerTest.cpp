/*
 * Drives FilePersistencyManager through its stages over real files in a per-test data directory,
 * and checks what it loads, reports, queues and leaves on disk. The fixture builds the manager
 * around recording doubles and a file manager that can be told to fail on chosen paths; the
 * engine's frames move loading forward. BasicInitialize loads the user record alone, Initialize
 * loads the rest over several frames, and updates hand text to an async writer. Most tests inspect
 * that writer's queue; some plug in the real background writer, whose failures come back only when
 * a frame runs on the main thread.
 */
#include "common/persistency/FilePersistencyManager.h"

#include "common/persistency/FileWriteErrorHandler.h"
#include "common/persistency/model/serializers/json/GeneralInfoJsonSerializer.h"
#include "common/persistency/model/serializers/json/LevelInfoJsonSerializer.h"
#include "common/persistency/model/serializers/json/UserInfoJsonSerializer.h"
#include "engine/core/MainThreadQueue.h"
#include "engine/core/TaskScheduler.h"
#include "library/persistency/FileManager.h"
#include "library/persistency/FileSystemAsyncTextWriter.h"
#include "library/utils/Exceptions.h"
#include "support/HeadlessEngine.h"
#include "support/RecordingLogger.h"
#include "tests/common/persistency/PersistencyTestDoubles.h"

#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <unistd.h>
#include <vector>

namespace Korvale::Tavrine::Common::Persistency
{
namespace
{

namespace fs = std::filesystem;
using Library::Persistency::FileIOResult;
using Model::Serializers::Json::GeneralInfoJsonSerializer;
using Model::Serializers::Json::LevelInfoJsonSerializer;
using Model::Serializers::Json::UserInfoJsonSerializer;
using Requirements = Game::Level::LevelSpecification::Requirements;
using Testing::RecordingLogger;
using Strings = std::vector<std::string>;
using Kind = StorageProblem::Kind;
using Problems = std::vector<StorageProblem>;

// Both events belong to an ordinary first start, hence the warn_ prefix; other read failures use
// error_. A missing level file produces neither, because a level that was never saved is expected
// to have no record.
constexpr const char* USER_MISSING = "warn_persist_read|not_existing - user.dat";
constexpr const char* GENERAL_MISSING = "warn_persist_read|not_existing - general.dat";

// A file that is missing or cannot be opened gives an empty string, the same as an empty file.
// Where that difference matters, a test must also check fs::exists.
std::string Bytes(const fs::path& path)
{
    std::ifstream stream(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>()};
}

// Builds the exact text of a level record, with the other counters at zero and the flags false. It
// serves both as stored input and as the expected output of the serializer, so the order of the
// keys and the absence of spaces matter: LevelDocument(false, 2) begins with
// {"version":1,"locked":false,"stars":2.
std::string LevelDocument(bool locked, int stars)
{
    return R"({"version":1,"locked":)" + std::string(locked ? "true" : "false") + R"(,"stars":)" +
           std::to_string(stars) +
           R"(,"diamonds":0,"nsFinished":false,"blindNSFinished":false,"perfFinished":false,"starts":0,"finishes":0})";
}

class FilePersistencyManagerTest : public ::testing::Test
{
protected:
    // Replaces the current manager with a new one over the same files and doubles. Calling it
    // again within a test therefore acts as a restart of the game: the state in memory is gone,
    // while the disk and the recorded events stay. A null argument selects the fixture's own
    // settings or the recording writer.
    FilePersistencyManager& Manager(const Engine::IEngineSettings* settings = nullptr,
                                    Library::Persistency::IAsyncTextWriter* asyncTextWriter = nullptr)
    {
        manager = std::make_unique<FilePersistencyManager>(
            &general, &level, &user,
            FilePersistencyManager::Dependencies{settings != nullptr ? settings : &engine.Settings(), &files,
                                                 asyncTextWriter != nullptr ? asyncTextWriter : &writer,
                                                 &registry, &analytics, &logger,
                                                 &engine.Context().mainThread});
        return *manager;
    }

    // Runs the initialisation task frame by frame; the number of frames it took.
    int Initialize()
    {
        // Manager() must have been called first, since the pointer is empty until then.
        engine.Context().tasks.Start(manager->Initialize(), this);
        int frames = 0;
        // The limit turns an initialisation that never finishes into a failed expectation instead
        // of a hanging test. In a normal run the count is one frame per registered level plus a
        // closing one, and one more at the start if BasicInitialize was not called before.
        while (!manager->Initialized() && frames < 1000)
        {
            engine.RunFrame();
            ++frames;
        }
        return frames;
    }

    // Only a path: nothing creates the folder here, which lets a test check that a start without
    // saves leaves the disk untouched.
    fs::path Persist() const { return engine.DataDirectory() / "persist"; }

    void Put(const std::string& relative, std::string_view text) const
    {
        // The parent is created for each file because relative may lead into the levels folder.
        // The stream on the next line is a temporary, so it is flushed and closed at the end of
        // its statement, before a manager can read the file. An existing file is replaced.
        fs::create_directories((Persist() / relative).parent_path());
        std::ofstream(Persist() / relative, std::ios::binary) << text;
    }

    std::vector<std::string> Errors() const { return logger.Texts(RecordingLogger::Level::Error); }

    Testing::HeadlessEngine engine;
    RecordingLogger logger;
    Library::Persistency::FileManager realFiles{&logger};
    // Wraps the real file manager: paths registered with FailReading or FailWriting give the
    // chosen result, and other paths reach the disk.
    Testing::FaultyFileManager files{realFiles};
    // Keeps the queued texts in memory and writes none of them, so tests using it see what would
    // be saved while the stored files stay as they were.
    Testing::RecordingAsyncTextWriter writer;
    Testing::FakeLevelRegistry registry;
    Testing::RecordingAnalyticsTracker analytics;
    GeneralInfoJsonSerializer general{&logger};
    LevelInfoJsonSerializer level{&logger};
    UserInfoJsonSerializer user{&logger};
    // Declared last so that it is destroyed first, before the fixture members whose addresses it
    // was given.
    std::unique_ptr<FilePersistencyManager> manager;
};

// Three levels without files cover the ways a level gets its initial lock: "second" asks for one
// star while the total is 0, so it is locked; "third" has requirements that are all zero and
// "tutorial" is added without any, so both are open.
TEST_F(FilePersistencyManagerTest, AFirstStartGivesDefaultsAndOneWarningPerMissingFile)
{
    registry.Add("tutorial");
    registry.Add("second", Requirements{1, 0, 0});
    registry.Add("third", Requirements{0, 0, 0});
    Manager().BasicInitialize();

    // The basic stage is enough for the user record, and only the user file has been looked for so
    // far: the general record's warning must not show up before the main stage.
    EXPECT_TRUE(manager->UserInfo().EuOrUnknownLocation());
    EXPECT_EQ(analytics.events, Strings{USER_MISSING});
    EXPECT_EQ(manager->AggregateModel().TotalStarsCount(), 0);

    // Three levels and the closing frame. The user record was loaded by BasicInitialize and costs
    // no frame here.
    EXPECT_EQ(Initialize(), 4);

    EXPECT_EQ(analytics.events, (Strings{USER_MISSING, GENERAL_MISSING}));
    EXPECT_EQ(manager->GeneralInfo().RunCount(), 0);
    EXPECT_EQ(manager->GeneralInfo().LastLevelId(), std::nullopt);
    EXPECT_FALSE(manager->GetLevelInfo("tutorial").Locked());
    EXPECT_TRUE(manager->GetLevelInfo("second").Locked());
    EXPECT_FALSE(manager->GetLevelInfo("third").Locked());
    EXPECT_EQ(logger.Texts(RecordingLogger::Level::Warning),
              (Strings{"Unable to read user info - file does not exist.",
                       "Unable to read general info - file does not exist."}));
    EXPECT_TRUE(Errors().empty());
    // Defaults are kept in memory only. Starting the game must not create records, or even the
    // folder, before something asks for an update.
    EXPECT_TRUE(writer.queued.empty());
    EXPECT_FALSE(fs::exists(Persist()));
}

// Level "b" is stored as locked although the stars of "a" already satisfy it, as can happen when
// requirements change between two runs of the game. The lock is worked out again from the totals
// after loading.
TEST_F(FilePersistencyManagerTest, StoredRecordsAreLoadedAndLevelsTheyUnlockAreUnlockedWithoutAWrite)
{
    registry.Add("a");
    registry.Add("b", Requirements{3, 0, 0});
    registry.Add("c", Requirements{4, 0, 0});
    Put("user.dat", R"({"version":1,"euOrUnknown":false})");
    Put("general.dat", R"({"version":1,"runCount":12,"lastLevelId":"b","askedForReview":true})");
    Put("levels/a.dat", LevelDocument(false, 3));
    Put("levels/b.dat", LevelDocument(true, 0));

    Manager();
    // One frame for the user record, three for the levels and the closing one.
    EXPECT_EQ(Initialize(), 5);

    EXPECT_FALSE(manager->UserInfo().EuOrUnknownLocation());
    EXPECT_EQ(manager->GeneralInfo().RunCount(), 12);
    EXPECT_EQ(manager->GeneralInfo().LastLevelId(), "b");
    EXPECT_TRUE(manager->GeneralInfo().AskedForReview());
    EXPECT_EQ(manager->GetLevelInfo("a").StarsCount(), 3);
    // The total is 3 stars, all from "a". That meets the 3 asked by "b", which opens in spite of
    // its stored lock, but not the 4 asked by "c".
    EXPECT_FALSE(manager->GetLevelInfo("b").Locked());
    EXPECT_TRUE(manager->GetLevelInfo("c").Locked());
    EXPECT_EQ(manager->AggregateModel().TotalStarsCount(), 3);
    EXPECT_TRUE(analytics.events.empty());
    EXPECT_TRUE(logger.Lines().empty());
    EXPECT_TRUE(writer.queued.empty());
    // The unlocking lives in memory until the level is next updated; the file still says locked.
    EXPECT_EQ(Bytes(Persist() / "levels/b.dat"), LevelDocument(true, 0));
}

struct DamagedCase
{
    const char* name;
    const char* fileName;
    const char* content;
    // When set, the double returns this result for the file instead of reading it; when empty, the
    // content is read from disk.
    std::optional<FileIOResult> readFailure;
    const char* expectedEvent;
    const char* expectedError;
    // True for text that was read but could not be understood. Blank files hold nothing worth
    // keeping, and a file that could not be read may still be good, so both stay under their own
    // name.
    bool keptAside;
};

// GoogleTest finds this function by argument-dependent lookup and uses it to show the case name in
// messages, rather than the raw bytes of the struct.
void PrintTo(const DamagedCase& c, std::ostream* os)
{
    *os << c.name;
}

class FilePersistencyManagerDamagedTest : public FilePersistencyManagerTest,
                                          public ::testing::WithParamInterface<DamagedCase>
{
};

TEST_P(FilePersistencyManagerDamagedTest,
       ADamagedFileGivesTheDefaultOneEventAndIsKeptAsideWhenItHoldsSomething)
{
    const DamagedCase& c = GetParam();
    // The other of the two records is stored intact with values that differ from the defaults,
    // which shows that one damaged record does not affect the loading of its neighbour.
    const std::string other = std::string(c.fileName) == "user.dat" ? "general.dat" : "user.dat";
    Put(other,
        other == "user.dat" ? R"({"version":1,"euOrUnknown":false})" : R"({"version":1,"runCount":9})");
    Put(c.fileName, c.content);
    if (c.readFailure)
    {
        files.FailReading(Persist() / c.fileName, *c.readFailure);
    }

    Manager();
    Initialize();

    EXPECT_EQ(analytics.events, Strings{c.expectedEvent});
    ASSERT_FALSE(Errors().empty());
    // Only the last error is compared, so lines logged earlier for the same failure are allowed.
    EXPECT_EQ(Errors().back(), c.expectedError);
    const bool isUser = std::string(c.fileName) == "user.dat";
    // The default is true and the intact file stores false, so the value is true exactly when the
    // user record is the damaged one. The run count works the same way: 9 comes from an intact
    // general record, 0 is the default.
    EXPECT_EQ(manager->UserInfo().EuOrUnknownLocation(), isUser);
    EXPECT_EQ(manager->GeneralInfo().RunCount(), isUser ? 9 : 0);
    const fs::path path = Persist() / c.fileName;
    fs::path kept = path;
    // The += operator appends to the file name, giving "user.dat.bad"; the / operator would make
    // ".bad" a child of the file.
    kept += ".bad";
    EXPECT_EQ(fs::exists(kept), c.keptAside);
    EXPECT_EQ(fs::exists(path), !c.keptAside);
    // Read after the two existence checks, because for the empty file a missing path would compare
    // equal as well. The bytes must be the original ones, whichever name they are under.
    EXPECT_EQ(Bytes(c.keptAside ? kept : path), c.content);
}

// Whitespace counts as empty, not as damage, so that file is not set aside. A record of version 2
// is well-formed JSON but is still refused as a deserialization error and kept.
// "GeneralUnreadable" has good content and fails only because the double refuses the read.
INSTANTIATE_TEST_SUITE_P(
    Cases, FilePersistencyManagerDamagedTest,
    ::testing::Values(DamagedCase{"UserOnlyWhitespace", "user.dat", " \n\t", std::nullopt,
                                  "error_persist_read|empty - user.dat",
                                  "Unable to read user info - saved text is empty.", false},
                      DamagedCase{"UserCutShort", "user.dat", R"({"version":1,"euOr)", std::nullopt,
                                  "error_persist_read|deserialization - user.dat",
                                  "Unable to read user info - deserialization error.", true},
                      DamagedCase{"GeneralOfAnotherVersion", "general.dat", R"({"version":2,"runCount":5})",
                                  std::nullopt, "error_persist_read|deserialization - general.dat",
                                  "Unable to read general info - deserialization error.", true},
                      DamagedCase{"GeneralUnreadable", "general.dat", R"({"version":1,"runCount":5})",
                                  FileIOResult::IOException, "error_persist_read|IOException - general.dat",
                                  "Unable to read general info - file read error.", false},
                      DamagedCase{"GeneralEmpty", "general.dat", "", std::nullopt,
                                  "error_persist_read|empty - general.dat",
                                  "Unable to read general info - saved text is empty.", false}),
    [](const auto& info) { return info.param.name; });

// Six levels: "a", "b" and "c" hold text that does not make a complete record, "d" is blank, "e"
// is refused by the storage and "f" is good. Failures of the same kind share a single analytics
// event, which keeps one broken folder from producing an event per level.
TEST_F(FilePersistencyManagerTest, LevelFailuresAreGatheredByCauseAndReportedAfterLoading)
{
    for (const char* id : {"a", "b", "c", "d", "e", "f"})
    {
        registry.Add(id);
    }
    Put("levels/a.dat", "{}");
    Put("levels/b.dat", R"({"version":1,"locked":false})");
    Put("levels/c.dat", "not json");
    Put("levels/d.dat", "   ");
    Put("levels/e.dat", LevelDocument(false, 2));
    files.FailReading(Persist() / "levels/e.dat", FileIOResult::UnauthorizedAccessException);
    Put("levels/f.dat", LevelDocument(false, 1));
    Manager().BasicInitialize();
    engine.Context().tasks.Start(manager->Initialize(), this);
    // With the basic stage done, six levels take six frames, and the level events must wait for
    // the seventh. Until then, only the two warnings about missing files are there.
    for (int frame = 0; frame < 6; ++frame)
    {
        engine.RunFrame();
        EXPECT_EQ(analytics.events, (Strings{USER_MISSING, GENERAL_MISSING}));
    }

    engine.RunFrame();

    ASSERT_TRUE(manager->Initialized());
    // The three deserialization failures become one event with the suffix _multi, named after the
    // first of them, a.dat. The causes of "d" and "e" occur once each, so they keep their plain
    // form.
    EXPECT_EQ(analytics.events,
              (Strings{USER_MISSING, GENERAL_MISSING, "error_persist_read|deserialization_multi - a.dat",
                       "error_persist_read|empty - d.dat",
                       "error_persist_read|UnauthorizedAccessException - e.dat"}));
    for (const char* message : {"Unable to read level 'a' data - deserialization error.",
                                "Unable to read level 'b' data - deserialization error.",
                                "Unable to read level 'c' data - deserialization error.",
                                "Unable to read level 'd' data - saved text is empty.",
                                "Unable to read level 'e' data - file read error."})
    {
        EXPECT_NE(std::find(Errors().begin(), Errors().end(), message), Errors().end()) << message;
    }
    // The two stars in e.dat are not counted because the file was not readable; "e" plays with
    // defaults, and the total of 1 comes from "f" alone.
    EXPECT_EQ(manager->GetLevelInfo("e").StarsCount(), 0);
    EXPECT_EQ(manager->GetLevelInfo("f").StarsCount(), 1);
    EXPECT_EQ(manager->AggregateModel().TotalStarsCount(), 1);
    for (const char* kept : {"a.dat.bad", "b.dat.bad", "c.dat.bad", "e.dat", "d.dat", "f.dat"})
    {
        EXPECT_TRUE(fs::exists(Persist() / "levels" / kept)) << kept;
    }
}

TEST_F(FilePersistencyManagerTest, WithoutADataDirectoryEveryReadAndWriteIsReportedAndNothingIsQueued)
{
    registry.Add("a");
    // A blank directory stands for a platform that offers no place for saves. The manager must
    // still initialise and serve defaults, so that the game can be played without saving.
    const Engine::HeadlessEngineSettings noDirectory(" ");
    Manager(&noDirectory);
    Initialize();
    manager->UpdateUserInfoAsync();
    manager->UpdateGeneralInfoAsync();
    manager->UpdateLevelInfoAsync("a");

    // The levels are reported once for reading, under the folder's name, since no single file is
    // to blame. The write event also names the folder, while the log line names the level.
    EXPECT_EQ(analytics.events, (Strings{"error_persist_read|persist_path_na - user.dat",
                                         "error_persist_read|persist_path_na - general.dat",
                                         "error_persist_read|persist_path_na - levels",
                                         "error_persist_write|persist_path_na - user.dat",
                                         "error_persist_write|persist_path_na - general.dat",
                                         "error_persist_write|persist_path_na - levels"}));
    EXPECT_EQ(Errors(), (Strings{"Unable to read user info - persist path not available.",
                                 "Unable to read general info - persist path not available.",
                                 "Unable to read levels info - persist path not available.",
                                 "Unable to update user info - persist path not available.",
                                 "Unable to update general info - persist path not available.",
                                 "Unable to update level 'a' data - persist path not available."}));
    EXPECT_TRUE(writer.queued.empty());
    EXPECT_FALSE(manager->GetLevelInfo("a").Locked());
}

TEST_F(FilePersistencyManagerTest, CallsBeforeTheirStageFailLoudly)
{
    registry.Add("a");
    Manager();
    // Runs a call that must throw InvalidOperationException with exactly this message. A call that
    // returns is recorded as a failure, and an exception of another type leaves the lambda and
    // fails the test.
    const auto expectFailure = [](const std::function<void()>& call, const std::string& message)
    {
        try
        {
            call();
            ADD_FAILURE() << "no failure, expected " << message;
        }
        catch (const Library::Utils::InvalidOperationException& failure)
        {
            EXPECT_EQ(failure.Message(), message);
        }
    };
    const std::string notBasic = "File Persistency Manager not basically initialized.";
    const std::string notInitialized = "File Persistency Manager not initialized.";
    expectFailure([&] { manager->UserInfo(); }, notBasic);
    expectFailure([&] { manager->UpdateUserInfoAsync(); }, notBasic);

    manager->BasicInitialize();
    // The task is started but no frame has run, which puts the manager between its stages: the
    // user record can be used, while the general and level records must still refuse both access
    // and updates.
    engine.Context().tasks.Start(manager->Initialize(), this);
    EXPECT_NO_THROW(manager->UserInfo());
    expectFailure([&] { manager->GeneralInfo(); }, notInitialized);
    expectFailure([&] { manager->GetLevelInfo("a"); }, notInitialized);
    expectFailure([&] { manager->UpdateGeneralInfoAsync(); }, notInitialized);
    expectFailure([&] { manager->UpdateLevelInfoAsync("a"); }, notInitialized);
    expectFailure([&] { manager->BasicInitialize(); },
                  "File Persistency Manager already basically initialized.");

    // One level and the closing frame.
    engine.RunFrames(2);
    ASSERT_TRUE(manager->Initialized());
    // The exception comes from the call itself; the returned task does not have to be started for
    // the misuse to show.
    expectFailure([&] { (void)manager->Initialize(); }, "File Persistency Manager already initialized.");
    EXPECT_TRUE(writer.queued.empty());
}

// Two levels and the closing frame make three; the fourth is the user record, which Initialize
// loads itself when BasicInitialize was skipped.
TEST_F(FilePersistencyManagerTest, InitializingWithoutTheBasicStageLoadsTheUserRecordFirstInOneMoreFrame)
{
    registry.Add("a");
    registry.Add("b");
    Put("user.dat", R"({"version":1,"euOrUnknown":false})");
    Manager();

    EXPECT_EQ(Initialize(), 4);
    EXPECT_TRUE(manager->BasicInitialized());
    EXPECT_FALSE(manager->UserInfo().EuOrUnknownLocation());
}

TEST_F(FilePersistencyManagerTest, LevelIdsMustNameALevelOfTheCatalogue)
{
    registry.Add("a");
    Manager();
    Initialize();

    // A blank id is a wrong argument whatever the catalogue holds, so it raises a different
    // exception from an id that is well formed but unknown.
    EXPECT_THROW(manager->GetLevelInfo(" "), Library::Utils::ArgumentException);
    // Reading and updating go through the same check and must give the same message; the refused
    // update must not queue anything either.
    for (const auto& call : std::vector<std::function<void()>>{[&] { manager->GetLevelInfo("zz"); },
                                                               [&]
                                                               {
                                                                   manager->UpdateLevelInfoAsync("zz");
                                                               }})
    {
        try
        {
            call();
            ADD_FAILURE();
        }
        catch (const Library::Utils::KeyNotFoundException& failure)
        {
            EXPECT_EQ(failure.Message(),
                      "Unable to get level persistent info: info for level id 'zz' not found.");
        }
    }
    EXPECT_TRUE(writer.queued.empty());
}

// The text is made when the update is called, so later changes to the record cannot leak into a
// write that is still waiting. Level "a" is set to 2, queued, then set to 3, and the queued text
// must still say 2.
TEST_F(FilePersistencyManagerTest, AnUpdateQueuesTheRecordAsItIsAtTheCall)
{
    registry.Add("a");
    Manager();
    Initialize();

    manager->GetLevelInfo("a").SetStarsCount(2);
    manager->UpdateLevelInfoAsync("a");
    manager->GetLevelInfo("a").SetStarsCount(3);
    manager->GeneralInfo().SetRunCount(4);
    manager->UpdateGeneralInfoAsync();
    manager->UserInfo().SetEuOrUnknownLocation(false);
    manager->UpdateUserInfoAsync();

    ASSERT_EQ(writer.queued.size(), 3U);
    EXPECT_EQ(writer.queued[0]->FilePath(), Persist() / "levels" / "a.dat");
    EXPECT_EQ(writer.queued[0]->TextContent(), LevelDocument(false, 2));
    EXPECT_EQ(writer.queued[1]->FilePath(), Persist() / "general.dat");
    // No last level was set, and the key is left out rather than written as null.
    EXPECT_EQ(
        writer.queued[1]->TextContent(),
        R"({"version":1,"runCount":4,"nsHelpShown":false,"blindNSHelpShown":false,"perfectHelpShown":false,"askedForReview":false})");
    EXPECT_EQ(writer.queued[2]->FilePath(), Persist() / "user.dat");
    EXPECT_EQ(writer.queued[2]->TextContent(), R"({"version":1,"euOrUnknown":false})");
    // Each text can carry its own handler; through it the manager learns of a failed write, even
    // when the writer was built without a handler.
    EXPECT_NE(writer.queued[0]->ErrorHandler(), nullptr);
}

TEST_F(FilePersistencyManagerTest, ARecordWithoutATextIsReportedAndNotQueued)
{
    Manager();
    Initialize();
    // The byte 0xFF cannot occur in UTF-8, so the serializer has no valid JSON text to return.
    manager->GeneralInfo().SetLastLevelId("not utf-8 \xFF");
    // Initialisation has already recorded the warnings for the two missing files. The error log
    // needs no clearing, because missing files are logged as warnings.
    analytics.events.clear();

    manager->UpdateGeneralInfoAsync();

    EXPECT_EQ(analytics.events, Strings{"error_persist_write|serialization - general.dat"});
    EXPECT_EQ(Errors(), Strings{"Unable to update general info - serialization error."});
    EXPECT_TRUE(writer.queued.empty());
}

// Uses the real background writer to go through a whole cycle: a cut-off record is set aside, two
// updates follow quickly, and a second manager reads the result from disk.
TEST_F(FilePersistencyManagerTest, OnDiskTheLastWriteWinsAndADamagedRecordStaysRecoverable)
{
    Put("general.dat", R"({"version":1,"runCount":)");
    FileWriteErrorHandler errorHandler(&engine.Context().mainThread, &analytics);
    {
        Library::Persistency::FileSystemAsyncTextWriter backgroundWriter(&files, &errorHandler);
        Manager(nullptr, &backgroundWriter);
        Initialize();
        manager->GeneralInfo().SetRunCount(1);
        manager->UpdateGeneralInfoAsync();
        manager->GeneralInfo().SetRunCount(2);
        manager->UpdateGeneralInfoAsync();
        // The test counts on the queued writes being done when the writer has been suspended and
        // destroyed; the checks below read the disk directly.
        backgroundWriter.Suspend();
    }
    // Setting the damaged text aside moved it away from general.dat, so the two later writes could
    // not replace it.
    EXPECT_EQ(Bytes(Persist() / "general.dat.bad"), R"({"version":1,"runCount":)");

    analytics.events.clear();
    Manager();
    Initialize();
    EXPECT_EQ(manager->GeneralInfo().RunCount(), 2);
    EXPECT_EQ(analytics.events, Strings{USER_MISSING});
}

TEST_F(FilePersistencyManagerTest, AFailedBackgroundWriteIsReportedOnTheMainThread)
{
    // A folder with the record's name makes the write fail on the real file system. Reading it
    // does not mark the record as unread, so the update still reaches the writer and fails there.
    fs::create_directories(Persist() / "general.dat");
    FileWriteErrorHandler errorHandler(&engine.Context().mainThread, &analytics);
    Library::Persistency::FileSystemAsyncTextWriter backgroundWriter(&files, &errorHandler);
    Manager(nullptr, &backgroundWriter);
    Initialize();
    analytics.events.clear();

    manager->UpdateGeneralInfoAsync();
    // Suspending first lets the failed write of general.dat reach the handler before the direct
    // call below, which fixes the order of the two events.
    backgroundWriter.Suspend();
    // The path "/" has no file name, so the event falls back to "n/a".
    errorHandler.HandleError(std::make_shared<const Library::Persistency::TextFileData>("/", ""),
                             "IOException");
    // The handler may be called on the writer's thread, so it only queues its report; analytics
    // must see nothing until a frame runs the main thread's queue.
    EXPECT_TRUE(analytics.events.empty());
    engine.RunFrame();

    EXPECT_EQ(analytics.events, (Strings{"error_file_write|UnauthorizedAccessException - general.dat",
                                         "error_file_write|IOException - n/a"}));
}

struct UnreadCase
{
    const char* name;
    // In the persist folder.
    const char* fileName;
    // The result the manager must report. It is also the one the double injects, unless the case
    // works through permissions; then it has to match what the real file manager returns.
    FileIOResult failure;
    // Makes the file unreadable on the real file system instead of the double; not for root, whom
    // permissions do not stop.
    bool byPermissions;
};

void PrintTo(const UnreadCase& c, std::ostream* os)
{
    *os << c.name;
}

class FilePersistencyManagerUnreadTest : public FilePersistencyManagerTest,
                                         public ::testing::WithParamInterface<UnreadCase>
{
};

// A save the storage refuses to hand over holds the player's progress still: it must neither be set
// aside nor be replaced by the defaults the game runs with meanwhile.
TEST_P(FilePersistencyManagerUnreadTest, AFileThatCannotBeReadStaysInPlaceAndIsNotWrittenThisRun)
{
    const UnreadCase& c = GetParam();
    if (c.byPermissions && ::geteuid() == 0)
    {
        GTEST_SKIP() << "root reads files whatever their permissions";
    }
    registry.Add("a");
    // Each record differs from the defaults, so a file overwritten with defaults would be noticed
    // in the final comparison.
    const std::string stored = std::string(c.fileName) == "user.dat" ? R"({"version":1,"euOrUnknown":false})"
                               : std::string(c.fileName) == "general.dat" ? R"({"version":1,"runCount":9})"
                                                                          : LevelDocument(false, 3);
    Put(c.fileName, stored);
    if (c.byPermissions)
    {
        fs::permissions(Persist() / c.fileName, fs::perms::none);
    }
    else
    {
        files.FailReading(Persist() / c.fileName, c.failure);
    }
    std::vector<StorageProblem> told;
    // Subscribed before initialisation, since the problem is found while the records load.
    Manager().StorageProblemAdded().Subscribe([&](const StorageProblem& problem)
                                              { told.push_back(problem); });
    Initialize();

    // Two rounds of three updates make six calls. The two for the unread record are refused, which
    // leaves four in the queue, and the second round shows that a repeated refusal adds neither a
    // problem nor an event.
    for (int attempt = 0; attempt < 2; ++attempt)
    {
        manager->UpdateUserInfoAsync();
        manager->UpdateGeneralInfoAsync();
        manager->UpdateLevelInfoAsync("a");
    }

    const Problems expected{{Kind::NotRead, c.fileName, c.failure}};
    EXPECT_EQ(manager->StorageProblems(), expected);
    EXPECT_EQ(told, expected);
    EXPECT_EQ(writer.queued.size(), 4U);
    for (const auto& queued : writer.queued)
    {
        EXPECT_NE(queued->FilePath(), Persist() / c.fileName);
    }
    // The problem holds the path relative to the persist folder, "levels/a.dat", while the
    // analytics event has only the file name.
    const std::string refusal = std::string(c.fileName) == "levels/a.dat" ? "a.dat" : c.fileName;
    EXPECT_EQ(std::count(analytics.events.begin(), analytics.events.end(),
                         "error_persist_write|not_read - " + refusal),
              1);
    // The permission case took away the right to read, which the test itself needs for the
    // comparison.
    fs::permissions(Persist() / c.fileName, fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(Bytes(Persist() / c.fileName), stored);
    EXPECT_FALSE(fs::exists(Persist() / (std::string(c.fileName) + ".bad")));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FilePersistencyManagerUnreadTest,
    ::testing::Values(UnreadCase{"UserAccessRefused", "user.dat", FileIOResult::UnauthorizedAccessException,
                                 false},
                      UnreadCase{"GeneralInputOutputError", "general.dat", FileIOResult::IOException, false},
                      UnreadCase{"LevelTooManyOpenFiles", "levels/a.dat", FileIOResult::IOException, false},
                      UnreadCase{"LevelWithoutReadPermission", "levels/a.dat",
                                 FileIOResult::UnauthorizedAccessException, true}),
    [](const auto& info) { return info.param.name; });

TEST_F(FilePersistencyManagerTest, EachDamagedCopyIsKeptUnderItsOwnNumberUpToTheLimit)
{
    // One run more than the limit, so that the last one finds every name taken. With a limit of 5,
    // for example, there are 6 runs: run 0 goes to .bad, runs 1 to 4 go to .bad.1 to .bad.4, and
    // run 5 goes to .bad.4 again.
    const int runs = FilePersistencyManager::MAX_KEPT_ASIDE_COPIES + 1;
    for (int run = 0; run < runs; ++run)
    {
        Put("general.dat", R"({"version":1,"runCount":)" + std::to_string(run));
        Manager();
        Initialize();
        const std::string kept =
            run == 0 ? "general.dat.bad" : "general.dat.bad." + std::to_string(std::min(run, runs - 2));
        // A new manager starts with an empty list, so only this run's copy is in it, under the
        // name it was really given.
        EXPECT_EQ(manager->StorageProblems(), (Problems{{Kind::SetAside, kept, FileIOResult::OK}}));
    }

    // The oldest copies keep their first content, since the earliest damage is the likeliest to
    // hold the player's progress.
    EXPECT_EQ(Bytes(Persist() / "general.dat.bad"), R"({"version":1,"runCount":0)");
    for (int copy = 1; copy < runs - 2; ++copy)
    {
        EXPECT_EQ(Bytes(Persist() / ("general.dat.bad." + std::to_string(copy))),
                  R"({"version":1,"runCount":)" + std::to_string(copy));
    }
    // Only the last number is reused: it holds the text of the final run, and the copy made by the
    // run before it has been replaced.
    EXPECT_EQ(Bytes(Persist() / ("general.dat.bad." + std::to_string(runs - 2))),
              R"({"version":1,"runCount":)" + std::to_string(runs - 1));
    EXPECT_FALSE(fs::exists(Persist() / ("general.dat.bad." + std::to_string(runs - 1))));
    EXPECT_FALSE(fs::exists(Persist() / "general.dat"));
}

TEST_F(FilePersistencyManagerTest, ADamagedFileThatCannotBeSetAsideIsNotWrittenOver)
{
    Put("general.dat", "not json");
    // A folder that is not empty cannot be replaced by renaming a file onto it, so setting the
    // record aside fails.
    fs::create_directories(Persist() / "general.dat.bad" / "x");
    Manager();
    Initialize();

    manager->UpdateGeneralInfoAsync();

    // A damaged record that could not be moved is treated like one that could not be read: it is
    // reported as NotRead and its updates are refused for this run, because a write would destroy
    // the only copy.
    EXPECT_EQ(manager->StorageProblems(),
              (Problems{{Kind::NotRead, "general.dat", FileIOResult::UnauthorizedAccessException}}));
    EXPECT_TRUE(writer.queued.empty());
    EXPECT_EQ(Bytes(Persist() / "general.dat"), "not json");
}

struct UnwritableCase
{
    const char* name;
    // Called before the manager exists, so the fault is already there while the records load. It
    // must not look like a failed read, or the updates would be refused before they reach the
    // writer.
    std::function<void(const fs::path& persist, Testing::FaultyFileManager& files)> breakStorage;
    FileIOResult cause;
    // Undoes the fault, so that a later write succeeds; none when it lives in the double.
    std::function<void(const fs::path& persist)> mend;
};

void PrintTo(const UnwritableCase& c, std::ostream* os)
{
    *os << c.name;
}

class FilePersistencyManagerUnwritableTest : public FilePersistencyManagerTest,
                                             public ::testing::WithParamInterface<UnwritableCase>
{
};

// Two records are written to broken storage, but the player is told once, about general.dat, which
// is queued first. The value must survive in memory, so that a later update can still save it.
TEST_P(FilePersistencyManagerUnwritableTest, AFailedWriteIsToldOnceAndTheRecordStaysForALaterWrite)
{
    const UnwritableCase& c = GetParam();
    registry.Add("a");
    Problems told;
    c.breakStorage(Persist(), files);
    {
        // No handler is given to the writer, so the report must come through the one the manager
        // attaches to each text.
        Library::Persistency::FileSystemAsyncTextWriter backgroundWriter(&files, nullptr);
        Manager(nullptr, &backgroundWriter)
            .StorageProblemAdded()
            .Subscribe([&](const StorageProblem& problem) { told.push_back(problem); });
        Initialize();
        manager->GeneralInfo().SetRunCount(7);
        manager->UpdateGeneralInfoAsync();
        manager->UpdateLevelInfoAsync("a");
        backgroundWriter.Suspend();
        // The write has failed by now, but subscribers are told on the main thread only, so
        // nothing arrives before the frame.
        EXPECT_TRUE(told.empty());
        engine.RunFrame();

        const Problems expected{{Kind::NotSaved, "general.dat", c.cause}};
        EXPECT_EQ(manager->StorageProblems(), expected);
        EXPECT_EQ(told, expected);
        EXPECT_EQ(manager->GeneralInfo().RunCount(), 7);
        if (!c.mend)
        {
            return;
        }
        c.mend(Persist());
        // The writer was suspended above and has to be resumed before it takes up the new update.
        backgroundWriter.Resume();
        manager->UpdateGeneralInfoAsync();
    }
    // Gives a report of the second write the chance to arrive before the count. It must still be
    // 1: a write that succeeds adds no problem.
    engine.RunFrame();
    EXPECT_EQ(told.size(), 1U);
    // A new manager has nothing in memory, so the 7 can only come from the file written after the
    // mend.
    Manager();
    Initialize();
    EXPECT_EQ(manager->GeneralInfo().RunCount(), 7);
}

// The first two cases fail inside the double and have no mend, so they end after the report. The
// other two put a real obstacle on the disk, which can be taken away to show that the next write
// succeeds.
INSTANTIATE_TEST_SUITE_P(
    Cases, FilePersistencyManagerUnwritableTest,
    ::testing::Values(UnwritableCase{"FullDisk",
                                     [](const fs::path& persist, Testing::FaultyFileManager& files)
                                     {
                                         files.FailWriting(persist / "general.dat",
                                                           FileIOResult::IOException);
                                         files.FailWriting(persist / "levels/a.dat",
                                                           FileIOResult::IOException);
                                     },
                                     FileIOResult::IOException, nullptr},
                      UnwritableCase{"ReadOnlyStorage",
                                     [](const fs::path& persist, Testing::FaultyFileManager& files)
                                     {
                                         files.FailWriting(persist / "general.dat",
                                                           FileIOResult::UnauthorizedAccessException);
                                         files.FailWriting(persist / "levels/a.dat",
                                                           FileIOResult::UnauthorizedAccessException);
                                     },
                                     FileIOResult::UnauthorizedAccessException, nullptr},
                      UnwritableCase{"FolderInPlaceOfTheRecord",
                                     [](const fs::path& persist, Testing::FaultyFileManager&)
                                     { fs::create_directories(persist / "general.dat" / "x"); },
                                     FileIOResult::UnauthorizedAccessException,
                                     [](const fs::path& persist)
                                     {
                                         // The folder has a child, so a plain remove would fail.
                                         fs::remove_all(persist / "general.dat");
                                     }},
                      UnwritableCase{"PersistFolderIsAFile",
                                     [](const fs::path& persist, Testing::FaultyFileManager&)
                                     {
                                         fs::create_directories(persist.parent_path());
                                         // An ordinary file where the folder should be: no record
                                         // can be created below it, and the folder itself cannot
                                         // be made until the file is gone.
                                         std::ofstream(persist) << "x";
                                     },
                                     FileIOResult::IOException,
                                     [](const fs::path& persist)
                                     {
                                         fs::remove(persist);
                                     }}),
    [](const auto& info) { return info.param.name; });

TEST_F(FilePersistencyManagerTest, TemporaryFilesOfInterruptedWritesAreRemovedOnceTheRecordsAreRead)
{
    registry.Add("a");
    registry.Add("b");
    Put("general.dat", R"({"version":1,"runCount":9})");
    // The list also gives levels/b.dat itself a cut-off text. The failing read set below comes
    // first, so "b" counts as unread, not as damaged, and is not set aside.
    for (const char* left :
         {"general.dat.tmp", "user.dat.tmp", "levels/a.dat.tmp", "levels/b.dat", "levels/b.dat.tmp"})
    {
        Put(left, R"({"version":1,"run)");
    }
    files.FailReading(Persist() / "levels/b.dat", FileIOResult::IOException);
    Manager().BasicInitialize();
    // This write may be using its temporary file while the others are removed.
    manager->UpdateUserInfoAsync();
    engine.Context().tasks.Start(manager->Initialize(), this);
    engine.RunFrame();
    // Two levels need three frames after the basic stage, so loading is still going on. Temporary
    // files may go only after the records have been read.
    EXPECT_TRUE(fs::exists(Persist() / "general.dat.tmp"));
    Initialize();

    EXPECT_EQ(manager->GeneralInfo().RunCount(), 9);
    EXPECT_FALSE(fs::exists(Persist() / "general.dat.tmp"));
    EXPECT_FALSE(fs::exists(Persist() / "levels/a.dat.tmp"));
    // Two leftovers must survive: the user's, because an update was queued before the cleaning,
    // and that of "b", because its record could not be read and the temporary file may be all that
    // is left of it.
    EXPECT_TRUE(fs::exists(Persist() / "user.dat.tmp"));
    EXPECT_TRUE(fs::exists(Persist() / "levels/b.dat.tmp"));
}

TEST_F(FilePersistencyManagerTest, EveryCollaboratorIsRequired)
{
    // A complete set of collaborators. Each case below leaves out a single pointer, working on a
    // copy where it is one of these, so the exception can only be about that one. It must come
    // from the constructor and name the parameter, not appear later as a null access during play.
    const FilePersistencyManager::Dependencies all{
        &engine.Settings(), &files, &writer, &registry, &analytics, &logger, &engine.Context().mainThread};
    const std::vector<std::pair<std::function<void()>, const char*>> calls = {
        {[&] { FilePersistencyManager(nullptr, &level, &user, all); }, "generalInfoSerializer"},
        {[&] { FilePersistencyManager(&general, nullptr, &user, all); }, "levelInfoSerializer"},
        {[&] { FilePersistencyManager(&general, &level, nullptr, all); }, "userInfoSerializer"},
        {[&]
         {
             auto missing = all;
             missing.fileManager = nullptr;
             FilePersistencyManager(&general, &level, &user, missing);
         },
         "fileManager"},
        {[&]
         {
             auto missing = all;
             missing.levelRegistry = nullptr;
             FilePersistencyManager(&general, &level, &user, missing);
         },
         "levelRegistry"},
        {[&]
         {
             auto missing = all;
             missing.mainThreadQueue = nullptr;
             FilePersistencyManager(&general, &level, &user, missing);
         },
         "mainThreadQueue"},
        {[&] { FileWriteErrorHandler(nullptr, &analytics); }, "mainThreadQueue"},
    };
    for (const auto& [call, parameter] : calls)
    {
        try
        {
            call();
            ADD_FAILURE() << "no failure for " << parameter;
        }
        catch (const Library::Utils::ArgumentNullException& failure)
        {
            EXPECT_EQ(failure.ParamName(), parameter);
        }
    }
}

} // namespace
} // namespace Korvale::Tavrine::Common::Persistency
