#pragma once

// The persistency service over files in the "persist" folder of the game's data directory:
// "user.dat", "general.dat" and "levels/<level id>.dat". Every read failure is logged and reported as
// an analytics event, and the record falls back to its default. A file whose text is damaged is first
// kept aside under its name with the ".bad" suffix (then ".bad.1", … for later damaged copies), so the
// player's progress in it can still be recovered by hand; a file that cannot be read at all (access
// refused, an input/output error) is left where it is and is not written for the rest of the run.
// Writes are serialized on the main thread and queued for the background writer; a failed one is
// reported on the main thread and the record stays in memory for the next write. What the player
// must know of all this is kept as the run's storage problems. Once the records are read, temporary
// files that interrupted writes left beside them are removed.

#include "common/persistency/IPersistencyManager.h"
#include "common/persistency/model/AggregateModel.h"
#include "common/persistency/model/GeneralPersistentInfo.h"
#include "common/persistency/model/LevelPersistentInfo.h"
#include "common/persistency/model/UserPersistentInfo.h"

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace Korvale::Engine
{
class IEngineSettings;
class MainThreadQueue;
} // namespace Korvale::Engine

namespace Korvale::Library::Analytics
{
class IAnalyticsTracker;
}

namespace Korvale::Library::Logging
{
class ILogger;
}

namespace Korvale::Library::Persistency
{
class IAsyncTextWriter;
class IFileManager;
} // namespace Korvale::Library::Persistency

namespace Korvale::Tavrine::Game::Level
{
class ILevelRegistry;
class LevelInfo;
} // namespace Korvale::Tavrine::Game::Level

namespace Korvale::Tavrine::Common::Persistency
{

namespace Model::Serializers
{
class IGeneralInfoSerializer;
class ILevelInfoSerializer;
class IUserInfoSerializer;
} // namespace Model::Serializers

class FilePersistencyManager final : public IPersistencyManager
{
public:
    static constexpr const char* DATA_FOLDER_NAME = "persist";
    static constexpr const char* USER_INFO_FILE_NAME = "user.dat";
    static constexpr const char* GENERAL_INFO_FILE_NAME = "general.dat";
    static constexpr const char* LEVEL_DATA_FOLDER_NAME = "levels";
    static constexpr const char* LEVEL_INFO_FILE_NAME_FORMAT = "{0}.dat";
    // Kept aside under the file's name with this suffix when its text is damaged; later damaged
    // copies add ".1", ".2", … up to MAX_KEPT_ASIDE_COPIES in all, the last one then being replaced.
    static constexpr const char* UNREADABLE_FILE_SUFFIX = ".bad";
    static constexpr int MAX_KEPT_ASIDE_COPIES = 5;
    static constexpr const char* ERROR_EVENT_DATA_FORMAT = "{0} - {1}";
    static constexpr const char* PERSISTENCY_WRITE_ERROR_ANALYTICS_EVENT = "error_persist_write";
    static constexpr const char* PERSISTENCY_READ_ERROR_ANALYTICS_EVENT = "error_persist_read";
    static constexpr const char* PERSISTENCY_READ_WARN_ANALYTICS_EVENT = "warn_persist_read";
    static constexpr const char* ANALYTICS_EVENT_ERROR_CAUSE_SERIALIZATION = "serialization";
    static constexpr const char* ANALYTICS_EVENT_ERROR_CAUSE_EMPTY_FILE = "empty";
    static constexpr const char* ANALYTICS_EVENT_ERROR_CAUSE_NON_EXISTENT_FILE = "not_existing";
    static constexpr const char* ANALYTICS_EVENT_ERROR_CAUSE_DESERIALIZATION = "deserialization";
    static constexpr const char* ANALYTICS_EVENT_ERROR_CAUSE_PERSIST_PATH_NA = "persist_path_na";
    // A write refused because the record's file could not be read.
    static constexpr const char* ANALYTICS_EVENT_ERROR_CAUSE_NOT_READ = "not_read";
    static constexpr const char* ANALYTICS_EVENT_CAUSE_MULTI_SUFFIX = "_multi";

    // A failure to be reported once all level records are loaded.
    struct AnalyticsEventInfo
    {
        std::string eventName;
        std::string eventCause;
        // A file name, not a full path.
        std::string filePath;
        // The same failure happened for more than one level.
        bool multi = false;
    };

    // The services the manager works with; none may be missing.
    struct Dependencies
    {
        // Its data directory is the base of the storage paths; a blank one makes them unavailable.
        const Engine::IEngineSettings* engineSettings = nullptr;
        Library::Persistency::IFileManager* fileManager = nullptr;
        Library::Persistency::IAsyncTextWriter* asyncTextWriter = nullptr;
        const Game::Level::ILevelRegistry* levelRegistry = nullptr;
        Library::Analytics::IAnalyticsTracker* analyticsTracker = nullptr;
        Library::Logging::ILogger* logger = nullptr;
        // Carries failed background writes to the main thread.
        Engine::MainThreadQueue* mainThreadQueue = nullptr;
    };

    FilePersistencyManager(const Model::Serializers::IGeneralInfoSerializer* generalInfoSerializer,
                           const Model::Serializers::ILevelInfoSerializer* levelInfoSerializer,
                           const Model::Serializers::IUserInfoSerializer* userInfoSerializer,
                           const Dependencies& dependencies);

    bool BasicInitialized() const override { return basicInitialized; }
    bool Initialized() const override { return initialized; }
    Model::GeneralPersistentInfo& GeneralInfo() override;
    Model::UserPersistentInfo& UserInfo() override;
    Model::LevelPersistentInfo& GetLevelInfo(std::string_view id) override;
    Model::AggregateModel& AggregateModel() override { return aggregateModel; }
    void BasicInitialize() override;
    Engine::Task Initialize() override;
    void UpdateGeneralInfoAsync() override;
    void UpdateUserInfoAsync() override;
    void UpdateLevelInfoAsync(std::string_view id) override;
    const std::vector<StorageProblem>& StorageProblems() const override { return problems->list; }
    Library::Utils::Event<const StorageProblem&>& StorageProblemAdded() override { return problems->added; }

private:
    // The run's storage problems; shared with the reports of background writes still under way.
    struct Problems
    {
        // Progress that was not saved is told once a run, every other problem once per file.
        void Add(StorageProblem problem);

        std::vector<StorageProblem> list;
        Library::Utils::Event<const StorageProblem&> added;
    };
    class WriteFailureReporter;

    // The words of one record kind in messages, and its file in the persist folder.
    struct RecordKind
    {
        const char* words;
        const char* fileName;
    };

    Engine::Task LoadAll();
    // The text of the record file, or none after logging and reporting why not.
    std::optional<std::string> ReadRecordText(const RecordKind& kind);
    template <class Record, class Serializer>
    std::optional<Record> LoadRecord(const RecordKind& kind, const Serializer& serializer);
    std::optional<Model::LevelPersistentInfo>
    LoadLevelRecord(const std::optional<std::filesystem::path>& levelsFolder,
                    const Game::Level::LevelInfo& levelInfo, std::vector<AnalyticsEventInfo>& pendingEvents);
    template <class Record, class Serializer>
    void QueueRecordWrite(const RecordKind& kind, const Record& record, const Serializer& serializer);
    // False, saying so once per record, when the record's file was not read and must stay untouched.
    bool WriteAllowed(const std::string& fileName, std::string_view words, std::string_view eventFileName);
    void Enqueue(const std::filesystem::path& path, const std::string& fileName, std::string text);
    void UnlockLevels();
    // `fileName` is the file's name in the persist folder.
    void KeepAside(const std::filesystem::path& path, const std::string& fileName);
    void KeepUntouched(const std::string& fileName, Library::Persistency::FileIOResult cause);
    void RemoveInterruptedWrites();

    std::optional<std::filesystem::path> PersistFolder() const;
    std::optional<std::filesystem::path> LevelsFolder() const;
    static std::string LevelFileName(std::string_view id);
    void ReportEvent(const char* eventName, std::string_view cause, std::string_view fileName);
    static void AddPendingEvent(std::vector<AnalyticsEventInfo>& pendingEvents, AnalyticsEventInfo event);

    const Model::Serializers::IGeneralInfoSerializer* generalInfoSerializer;
    const Model::Serializers::ILevelInfoSerializer* levelInfoSerializer;
    const Model::Serializers::IUserInfoSerializer* userInfoSerializer;
    Dependencies services;
    Model::AggregateModel aggregateModel;
    bool basicInitialized = false;
    bool initialized = false;
    std::optional<Model::UserPersistentInfo> userInfo;
    std::optional<Model::GeneralPersistentInfo> generalInfo;
    std::map<std::string, Model::LevelPersistentInfo, std::less<>> levelInfos;
    std::shared_ptr<Problems> problems = std::make_shared<Problems>();
    // Names in the persist folder: files that were not read, those whose refused write was reported,
    // and those written this run.
    std::set<std::string, std::less<>> unreadFiles;
    std::set<std::string, std::less<>> refusedFiles;
    std::set<std::string, std::less<>> queuedFiles;
};

} // namespace Korvale::Tavrine::Common::Persistency
