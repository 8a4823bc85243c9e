#pragma once

// The persistency service over files in the "persist" folder of the game's data directory:
// "user.dat", "general.dat" and "levels/<level id>.dat". Every read failure is logged and reported as
// an analytics event, and the record falls back to its default; a file that exists but cannot be
// used is first kept aside with the ".bad" suffix (one generation), so the player's progress in it
// can still be recovered by hand. Writes are serialized on the main thread and queued for the
// background writer.

#include "common/persistency/IPersistencyManager.h"
#include "common/persistency/model/AggregateModel.h"
#include "common/persistency/model/GeneralPersistentInfo.h"
#include "common/persistency/model/LevelPersistentInfo.h"
#include "common/persistency/model/UserPersistentInfo.h"

#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace Korvale::Engine
{
class IEngineSettings;
}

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
    // Kept aside under the file's name with this suffix when it exists but cannot be used.
    static constexpr const char* UNREADABLE_FILE_SUFFIX = ".bad";
    static constexpr const char* ERROR_EVENT_DATA_FORMAT = "{0} - {1}";
    static constexpr const char* PERSISTENCY_WRITE_ERROR_ANALYTICS_EVENT = "error_persist_write";
    static constexpr const char* PERSISTENCY_READ_ERROR_ANALYTICS_EVENT = "error_persist_read";
    static constexpr const char* PERSISTENCY_READ_WARN_ANALYTICS_EVENT = "warn_persist_read";
    static constexpr const char* ANALYTICS_EVENT_ERROR_CAUSE_SERIALIZATION = "serialization";
    static constexpr const char* ANALYTICS_EVENT_ERROR_CAUSE_EMPTY_FILE = "empty";
    static constexpr const char* ANALYTICS_EVENT_ERROR_CAUSE_NON_EXISTENT_FILE = "not_existing";
    static constexpr const char* ANALYTICS_EVENT_ERROR_CAUSE_DESERIALIZATION = "deserialization";
    static constexpr const char* ANALYTICS_EVENT_ERROR_CAUSE_PERSIST_PATH_NA = "persist_path_na";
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

private:
    // The words of one record kind in messages, and its file.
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
    void UnlockLevels();
    void KeepAside(const std::filesystem::path& path);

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
};

} // namespace Korvale::Tavrine::Common::Persistency
