/*
 * Loads the user, general and level records from their files, hands them out by reference and
 * queues their serialized text for the background writer. Loading has two stages: BasicInitialize
 * reads the user record, then the task from Initialize reads the rest over several frames,
 * refreshes the totals, unlocks levels and clears leftovers of interrupted writes. Accessors throw
 * until their stage is complete. Sets of file names tie reading to writing: a file that could not
 * be read is remembered and its record is refused at write time. Failures found on a background
 * write return through the main thread queue to the shared problem list.
 */
#include "common/persistency/FilePersistencyManager.h"

#include "common/persistency/model/serializers/IGeneralInfoSerializer.h"
#include "common/persistency/model/serializers/ILevelInfoSerializer.h"
#include "common/persistency/model/serializers/IUserInfoSerializer.h"
#include "engine/core/EngineSettings.h"
#include "engine/core/MainThreadQueue.h"
#include "game/level/ILevelRegistry.h"
#include "game/level/LevelInfo.h"
#include "game/level/LevelSpecification.h"
#include "library/analytics/IAnalyticsTracker.h"
#include "library/logging/ILogger.h"
#include "library/logging/MessageFormat.h"
#include "library/persistency/IAsyncTextWriter.h"
#include "library/persistency/IFileManager.h"
#include "library/persistency/ITextWriteErrorHandler.h"
#include "library/persistency/TextFileData.h"
#include "library/utils/ExceptionUtils.h"

#include <algorithm>
#include <cctype>
#include <memory>

namespace Korvale::Tavrine::Common::Persistency
{

using Library::Logging::MessageFormat;
using Library::Persistency::FileIOResult;
using Library::Utils::ExceptionUtils;
using Library::Utils::InvalidOperationException;
using Model::GeneralPersistentInfo;
using Model::LevelPersistentInfo;
using Model::UserPersistentInfo;

namespace
{

constexpr const char* NOT_BASIC_INITIALIZED_MESSAGE = "File Persistency Manager not basically initialized.";
constexpr const char* NOT_INITIALIZED_MESSAGE = "File Persistency Manager not initialized.";

// Empty text counts as blank too, since all_of is true for an empty range. The cast matters
// because isspace is undefined for negative char values, such as bytes of UTF-8 text on platforms
// where char is signed.
bool IsBlank(std::string_view text)
{
    return std::all_of(text.begin(), text.end(),
                       [](char c) { return std::isspace(static_cast<unsigned char>(c)); });
}

// Gives back the reference it was passed, so the checks can run inside the constructor's
// initializer list. The serializers come as plain pointers because only their presence is tested.
const FilePersistencyManager::Dependencies& Checked(const void* generalInfoSerializer,
                                                    const void* levelInfoSerializer,
                                                    const void* userInfoSerializer,
                                                    const FilePersistencyManager::Dependencies& dependencies)
{
    ExceptionUtils::AssertArgumentNotNull(generalInfoSerializer, "generalInfoSerializer");
    ExceptionUtils::AssertArgumentNotNull(levelInfoSerializer, "levelInfoSerializer");
    ExceptionUtils::AssertArgumentNotNull(userInfoSerializer, "userInfoSerializer");
    ExceptionUtils::AssertArgumentNotNull(dependencies.engineSettings, "engineSettings");
    ExceptionUtils::AssertArgumentNotNull(dependencies.fileManager, "fileManager");
    ExceptionUtils::AssertArgumentNotNull(dependencies.asyncTextWriter, "asyncTextWriter");
    ExceptionUtils::AssertArgumentNotNull(dependencies.levelRegistry, "levelRegistry");
    ExceptionUtils::AssertArgumentNotNull(dependencies.analyticsTracker, "analyticsTracker");
    ExceptionUtils::AssertArgumentNotNull(dependencies.logger, "logger");
    ExceptionUtils::AssertArgumentNotNull(dependencies.mainThreadQueue, "mainThreadQueue");
    return dependencies;
}

// Gives a level file's name relative to the persist folder: "3.dat" becomes "levels/3.dat". This
// form is the key in the sets of unread, refused and queued files, so loading, writing and
// cleaning must all build it here or their entries would not match.
std::string LevelsFileName(std::string_view levelFileName)
{
    return std::string(FilePersistencyManager::LEVEL_DATA_FOLDER_NAME) + "/" + std::string(levelFileName);
}

} // namespace

// Told on the writer's thread; the problem joins the list on the main thread, unless the manager is
// gone by then.
class FilePersistencyManager::WriteFailureReporter final : public Library::Persistency::ITextWriteErrorHandler
{
public:
    WriteFailureReporter(Engine::MainThreadQueue* mainThreadQueue, std::weak_ptr<Problems> problems,
                         std::string fileName)
        : mainThreadQueue(mainThreadQueue)
        , problems(std::move(problems))
        , fileName(std::move(fileName))
    {
    }

    void HandleError(const std::shared_ptr<const Library::Persistency::TextFileData>&,
                     std::string_view errorCause) override
    {
        // The task owns copies of all it needs, as it runs later than this call. The cause arrives
        // as a view, so it is turned into a result value before posting; a name that matches no
        // result becomes IOException.
        mainThreadQueue->Post(
            [problems = problems, fileName = fileName,
             cause = Library::Persistency::FileIOResultNamed(errorCause).value_or(FileIOResult::IOException)]
            {
                // The manager holds the owning pointer, so lock() gives null once the manager is
                // destroyed. Otherwise the local pointer keeps the list alive until Add returns.
                if (const std::shared_ptr<Problems> alive = problems.lock())
                {
                    alive->Add({StorageProblem::Kind::NotSaved, fileName, cause});
                }
            });
    }

private:
    Engine::MainThreadQueue* mainThreadQueue;
    std::weak_ptr<Problems> problems;
    std::string fileName;
};

void FilePersistencyManager::Problems::Add(StorageProblem problem)
{
    // File names are ignored for NotSaved: after one for "user.dat", another for "general.dat" is
    // dropped. NotRead for "levels/1.dat" and then for "levels/2.dat" gives two entries, and only
    // a repeat of the same file is dropped.
    const auto told = std::find_if(list.begin(), list.end(),
                                   [&](const StorageProblem& earlier)
                                   {
                                       return earlier.kind == problem.kind &&
                                              (problem.kind == StorageProblem::Kind::NotSaved ||
                                               earlier.fileName == problem.fileName);
                                   });
    if (told != list.end())
    {
        return;
    }
    // The problem is stored before the event is raised, so a listener that looks at
    // StorageProblems() already finds it there. The reference passed on points into the vector and
    // may become invalid when a later Add makes it grow.
    list.push_back(std::move(problem));
    added.Raise(list.back());
}

// No file is touched here. Members are initialized in the order the header declares them, so
// Checked has tested the registry before the aggregate model receives it. The pointers are not
// owned, and the objects behind them must outlive the manager.
FilePersistencyManager::FilePersistencyManager(
    const Model::Serializers::IGeneralInfoSerializer* generalInfoSerializer,
    const Model::Serializers::ILevelInfoSerializer* levelInfoSerializer,
    const Model::Serializers::IUserInfoSerializer* userInfoSerializer, const Dependencies& dependencies)
    : generalInfoSerializer(generalInfoSerializer)
    , levelInfoSerializer(levelInfoSerializer)
    , userInfoSerializer(userInfoSerializer)
    , services(Checked(generalInfoSerializer, levelInfoSerializer, userInfoSerializer, dependencies))
    , aggregateModel(dependencies.levelRegistry)
{
}

// The record is filled early in LoadAll, but it is handed out only once the whole load has
// finished. Changes made through the reference reach the file only after UpdateGeneralInfoAsync is
// called.
GeneralPersistentInfo& FilePersistencyManager::GeneralInfo()
{
    if (!initialized)
    {
        throw InvalidOperationException(NOT_INITIALIZED_MESSAGE);
    }
    return *generalInfo;
}

// Needs only the first stage, so the user record can be read and changed while the other records
// are still loading.
UserPersistentInfo& FilePersistencyManager::UserInfo()
{
    if (!basicInitialized)
    {
        throw InvalidOperationException(NOT_BASIC_INITIALIZED_MESSAGE);
    }
    return *userInfo;
}

// Throws for a blank id and for an id that LoadAll did not get from the registry; no record is
// created on demand. The reference stays valid because map nodes do not move and entries are
// assigned only during loading.
LevelPersistentInfo& FilePersistencyManager::GetLevelInfo(std::string_view id)
{
    if (!initialized)
    {
        throw InvalidOperationException(NOT_INITIALIZED_MESSAGE);
    }
    ExceptionUtils::AssertArgumentNotNullOrWhitespace(id, "id");
    const auto found = levelInfos.find(id);
    if (found == levelInfos.end())
    {
        throw Library::Utils::KeyNotFoundException(
            "Unable to get level persistent info: info for level id '" + std::string(id) + "' not found.");
    }
    return found->second;
}

// Runs to its end within the call, without waiting for a frame. A user record that can't be loaded
// is replaced by the default, so userInfo holds a value before the flag lets UserInfo()
// dereference it.
void FilePersistencyManager::BasicInitialize()
{
    if (basicInitialized)
    {
        throw InvalidOperationException("File Persistency Manager already basically initialized.");
    }
    userInfo = LoadRecord<UserPersistentInfo>({"user info", USER_INFO_FILE_NAME}, *userInfoSerializer);
    if (!userInfo)
    {
        userInfo = UserPersistentInfo::Default();
    }
    basicInitialized = true;
}

// This is a plain function and not a coroutine, so a call after loading has finished throws at
// once in the caller and not later from within the task.
Engine::Task FilePersistencyManager::Initialize()
{
    if (initialized)
    {
        throw InvalidOperationException("File Persistency Manager already initialized.");
    }
    return LoadAll();
}

Engine::Task FilePersistencyManager::LoadAll()
{
    // The first stage may have been run separately beforehand. It is skipped then, because a
    // second BasicInitialize would throw.
    if (!basicInitialized)
    {
        BasicInitialize();
        co_await Engine::NextFrame{};
    }
    generalInfo =
        LoadRecord<GeneralPersistentInfo>({"general info", GENERAL_INFO_FILE_NAME}, *generalInfoSerializer);
    if (!generalInfo)
    {
        generalInfo = GeneralPersistentInfo::Default();
    }
    // Each wait for the next frame splits the file work, so that loading does not hold up a single
    // frame for its whole length.
    co_await Engine::NextFrame{};

    const std::optional<std::filesystem::path> levelsFolder = LevelsFolder();
    // A missing base path is reported once here under the folder's name. LoadLevelRecord then
    // returns nothing for each level without a word, so a game with 50 levels sends one event and
    // not 50.
    if (!levelsFolder)
    {
        services.logger->LogError("Unable to read levels info - persist path not available.");
        ReportEvent(PERSISTENCY_READ_ERROR_ANALYTICS_EVENT, ANALYTICS_EVENT_ERROR_CAUSE_PERSIST_PATH_NA,
                    LEVEL_DATA_FOLDER_NAME);
    }
    // Lives in the coroutine's frame, so it survives the waits between levels and gathers their
    // failures until the loop is over.
    std::vector<AnalyticsEventInfo> pendingEvents;
    const Game::Level::ILevelRegistry& registry = *services.levelRegistry;
    for (int i = 0; i < registry.LevelsCount(); ++i)
    {
        const Game::Level::LevelInfo& levelInfo = registry.GetLevelInfo(i);
        std::optional<LevelPersistentInfo> record = LoadLevelRecord(levelsFolder, levelInfo, pendingEvents);
        if (!record)
        {
            // Every level in the registry ends up with a record, loaded or default. UnlockLevels
            // relies on this when it looks records up with at().
            record = LevelPersistentInfo::GetDefault(&registry.GetLevelSpecification(i));
        }
        levelInfos.insert_or_assign(levelInfo.Id(), *record);
        co_await Engine::NextFrame{};
    }

    // The order matters. The flag comes first so that the aggregate model, which is given this
    // manager, can use the guarded accessors. The totals must be fresh before UnlockLevels
    // compares them with the requirements. There is no wait from here to the end, so other
    // main-thread code does not see a half-finished state.
    initialized = true;
    aggregateModel.Update(this);
    UnlockLevels();
    RemoveInterruptedWrites();
    // If levels "3" and "7" both had blank files, one event goes out with the data "empty_multi -
    // 3.dat"; a single failure keeps the plain cause "empty".
    for (const AnalyticsEventInfo& event : pendingEvents)
    {
        ReportEvent(event.eventName.c_str(),
                    event.multi ? event.eventCause + ANALYTICS_EVENT_CAUSE_MULTI_SUFFIX : event.eventCause,
                    event.filePath);
    }
}

// Returns nothing on any failure, and the caller then puts a default in place. What happens to the
// file decides whether that default may later overwrite it: a missing or blank file may be
// written, an unread one is blocked, and a damaged one is moved away first.
template <class Record, class Serializer>
std::optional<Record> FilePersistencyManager::LoadRecord(const RecordKind& kind, const Serializer& serializer)
{
    const auto fail = [&](const char* eventName, std::string_view cause, const char* problem)
    {
        services.logger->LogError(MessageFormat::Fill("Unable to read {0} - {1}", {kind.words, problem}));
        ReportEvent(eventName, cause, kind.fileName);
    };
    const std::optional<std::filesystem::path> folder = PersistFolder();
    if (!folder)
    {
        fail(PERSISTENCY_READ_ERROR_ANALYTICS_EVENT, ANALYTICS_EVENT_ERROR_CAUSE_PERSIST_PATH_NA,
             "persist path not available.");
        return std::nullopt;
    }
    const std::filesystem::path path = *folder / kind.fileName;
    if (!services.fileManager->FileExists(path))
    {
        // A missing file is only a warning with its own event name, since it is the normal state
        // before the first write. That is why this branch does not go through fail.
        services.logger->LogWarning(
            MessageFormat::Fill("Unable to read {0} - file does not exist.", {kind.words}));
        ReportEvent(PERSISTENCY_READ_WARN_ANALYTICS_EVENT, ANALYTICS_EVENT_ERROR_CAUSE_NON_EXISTENT_FILE,
                    kind.fileName);
        return std::nullopt;
    }
    std::string text;
    const FileIOResult result = services.fileManager->ReadFile(path, text);
    if (result != FileIOResult::OK)
    {
        fail(PERSISTENCY_READ_ERROR_ANALYTICS_EVENT, ToString(result), "file read error.");
        // The contents may still be intact, so writing is blocked; otherwise the next update would
        // put the default record over the player's progress.
        KeepUntouched(kind.fileName, result);
        return std::nullopt;
    }
    // Blank text holds nothing to recover, so the file is neither kept aside nor blocked, and the
    // next write replaces it.
    if (IsBlank(text))
    {
        fail(PERSISTENCY_READ_ERROR_ANALYTICS_EVENT, ANALYTICS_EVENT_ERROR_CAUSE_EMPTY_FILE,
             "saved text is empty.");
        return std::nullopt;
    }
    std::optional<Record> record = serializer.Deserialize(text);
    if (!record)
    {
        fail(PERSISTENCY_READ_ERROR_ANALYTICS_EVENT, ANALYTICS_EVENT_ERROR_CAUSE_DESERIALIZATION,
             "deserialization error.");
        KeepAside(path, kind.fileName);
        return std::nullopt;
    }
    return record;
}

// Follows the same steps as LoadRecord with two differences: a missing file is passed over
// silently, and failures go to pendingEvents instead of being sent, so that equal ones can be
// merged.
std::optional<LevelPersistentInfo>
FilePersistencyManager::LoadLevelRecord(const std::optional<std::filesystem::path>& levelsFolder,
                                        const Game::Level::LevelInfo& levelInfo,
                                        std::vector<AnalyticsEventInfo>& pendingEvents)
{
    if (!levelsFolder)
    {
        return std::nullopt;
    }
    const std::string fileName = LevelFileName(levelInfo.Id());
    const std::filesystem::path path = *levelsFolder / fileName;
    // A level never played has no file.
    if (!services.fileManager->FileExists(path))
    {
        return std::nullopt;
    }
    const auto fail = [&](std::string_view cause, const char* problem)
    {
        services.logger->LogError(
            MessageFormat::Fill("Unable to read level '{0}' data - {1}", {levelInfo.Id(), problem}));
        AddPendingEvent(pendingEvents,
                        {PERSISTENCY_READ_ERROR_ANALYTICS_EVENT, std::string(cause), fileName});
    };
    std::string text;
    const FileIOResult result = services.fileManager->ReadFile(path, text);
    if (result != FileIOResult::OK)
    {
        fail(ToString(result), "file read error.");
        // The name needs its "levels/" prefix here, because UpdateLevelInfoAsync asks WriteAllowed
        // with that form. The event above carries the bare file name.
        KeepUntouched(LevelsFileName(fileName), result);
        return std::nullopt;
    }
    if (IsBlank(text))
    {
        fail(ANALYTICS_EVENT_ERROR_CAUSE_EMPTY_FILE, "saved text is empty.");
        return std::nullopt;
    }
    std::optional<LevelPersistentInfo> record = levelInfoSerializer->Deserialize(text);
    if (!record)
    {
        fail(ANALYTICS_EVENT_ERROR_CAUSE_DESERIALIZATION, "deserialization error.");
        KeepAside(path, LevelsFileName(fileName));
        return std::nullopt;
    }
    return record;
}

// Only opens levels and does not lock one again, even if its requirements are no longer met. A
// locked level without requirements is opened unconditionally. The change is made in memory, and
// no write is queued here.
void FilePersistencyManager::UnlockLevels()
{
    const Game::Level::ILevelRegistry& registry = *services.levelRegistry;
    for (int i = 0; i < registry.LevelsCount(); ++i)
    {
        LevelPersistentInfo& record = levelInfos.at(registry.GetLevelInfo(i).Id());
        const auto& requirements = registry.GetLevelSpecification(i).requirements;
        if (record.Locked() && (!requirements || requirements->AreMet(aggregateModel.TotalStarsCount(),
                                                                      aggregateModel.TotalBadgesCount(),
                                                                      aggregateModel.TotalDiamondsCount())))
        {
            record.SetLocked(false);
        }
    }
}

void FilePersistencyManager::KeepAside(const std::filesystem::path& path, const std::string& fileName)
{
    std::string suffix;
    // Looks for the first free name: copy 0 gives ".bad", copy 1 gives ".bad.1", and so on to
    // ".bad.4". If all five exist, the loop ends without a break and suffix stays ".bad.4", so
    // that copy is the one replaced.
    for (int copy = 0; copy < MAX_KEPT_ASIDE_COPIES; ++copy)
    {
        suffix = copy == 0 ? std::string(UNREADABLE_FILE_SUFFIX)
                           : std::string(UNREADABLE_FILE_SUFFIX) + "." + std::to_string(copy);
        std::filesystem::path candidate = path;
        // Appends to the name itself, giving "user.dat.bad"; the / operator would make the suffix
        // a file inside a folder called "user.dat".
        candidate += suffix;
        if (!services.fileManager->FileExists(candidate))
        {
            break;
        }
    }
    std::filesystem::path kept = path;
    kept += suffix;
    const FileIOResult moved = services.fileManager->MoveFile(path, kept);
    if (moved != FileIOResult::OK)
    {
        // Left in place, the damaged copy would be replaced by the next write.
        KeepUntouched(fileName, moved);
        return;
    }
    services.logger->LogWarning(
        MessageFormat::Fill("Unreadable record kept aside as '{0}'.", {kept.native()}));
    // The original name is free now and is not added to unreadFiles, so the record can be written
    // again in this run.
    problems->Add({StorageProblem::Kind::SetAside, fileName + suffix, FileIOResult::OK});
}

// Nothing takes a name out of unreadFiles again, so the block lasts as long as the manager. The
// name must be the one relative to the persist folder that WriteAllowed is asked about.
void FilePersistencyManager::KeepUntouched(const std::string& fileName, FileIOResult cause)
{
    unreadFiles.insert(fileName);
    services.logger->LogWarning(
        MessageFormat::Fill("Record '{0}' is left untouched: it is not written in this run.", {fileName}));
    problems->Add({StorageProblem::Kind::NotRead, fileName, cause});
}

// Builds the list from the records the game knows instead of scanning the folder, so files of
// levels no longer in the registry are not considered. It must run after loading, when unreadFiles
// is complete.
void FilePersistencyManager::RemoveInterruptedWrites()
{
    const std::optional<std::filesystem::path> folder = PersistFolder();
    if (!folder)
    {
        return;
    }
    std::vector<std::string> fileNames = {USER_INFO_FILE_NAME, GENERAL_INFO_FILE_NAME};
    const Game::Level::ILevelRegistry& registry = *services.levelRegistry;
    for (int i = 0; i < registry.LevelsCount(); ++i)
    {
        fileNames.push_back(LevelsFileName(LevelFileName(registry.GetLevelInfo(i).Id())));
    }
    for (const std::string& fileName : fileNames)
    {
        // A write queued this run may be using its temporary file now; one not read stays as it is.
        if (!queuedFiles.contains(fileName) && !unreadFiles.contains(fileName))
        {
            services.fileManager->RemoveInterruptedWrite(*folder / fileName);
        }
    }
}

bool FilePersistencyManager::WriteAllowed(const std::string& fileName, std::string_view words,
                                          std::string_view eventFileName)
{
    if (!unreadFiles.contains(fileName))
    {
        return true;
    }
    // insert reports true only the first time a name goes in, so repeated updates of a blocked
    // record are refused without filling the log or sending more events.
    if (refusedFiles.insert(fileName).second)
    {
        services.logger->LogError(MessageFormat::Fill(
            "Unable to update {0} - its file could not be read and is left untouched in this run.", {words}));
        ReportEvent(PERSISTENCY_WRITE_ERROR_ANALYTICS_EVENT, ANALYTICS_EVENT_ERROR_CAUSE_NOT_READ,
                    eventFileName);
    }
    return false;
}

// The name is noted before the text is handed over, so RemoveInterruptedWrites knows of the write
// from the start. The text is a finished snapshot: later changes to the record need another update
// to reach the file. Each write gets its own reporter, which holds the problem list only weakly.
void FilePersistencyManager::Enqueue(const std::filesystem::path& path, const std::string& fileName,
                                     std::string text)
{
    queuedFiles.insert(fileName);
    services.asyncTextWriter->EnqueueForWrite(std::make_shared<const Library::Persistency::TextFileData>(
        path, std::move(text),
        std::make_shared<WriteFailureReporter>(services.mainThreadQueue, problems, fileName)));
}

void FilePersistencyManager::UpdateGeneralInfoAsync()
{
    if (!initialized)
    {
        throw InvalidOperationException(NOT_INITIALIZED_MESSAGE);
    }
    QueueRecordWrite({"general info", GENERAL_INFO_FILE_NAME}, *generalInfo, *generalInfoSerializer);
}

void FilePersistencyManager::UpdateUserInfoAsync()
{
    if (!basicInitialized)
    {
        throw InvalidOperationException(NOT_BASIC_INITIALIZED_MESSAGE);
    }
    QueueRecordWrite({"user info", USER_INFO_FILE_NAME}, *userInfo, *userInfoSerializer);
}

// Checks for a blocked file first, so a refused record is not serialized at all. Any failure ends
// the call with nothing queued; the record in memory is unchanged, and a later update tries again.
template <class Record, class Serializer>
void FilePersistencyManager::QueueRecordWrite(const RecordKind& kind, const Record& record,
                                              const Serializer& serializer)
{
    if (!WriteAllowed(kind.fileName, kind.words, kind.fileName))
    {
        return;
    }
    std::optional<std::string> text = serializer.Serialize(record);
    if (!text)
    {
        services.logger->LogError(
            MessageFormat::Fill("Unable to update {0} - serialization error.", {kind.words}));
        ReportEvent(PERSISTENCY_WRITE_ERROR_ANALYTICS_EVENT, ANALYTICS_EVENT_ERROR_CAUSE_SERIALIZATION,
                    kind.fileName);
        return;
    }
    const std::optional<std::filesystem::path> folder = PersistFolder();
    if (!folder)
    {
        services.logger->LogError(
            MessageFormat::Fill("Unable to update {0} - persist path not available.", {kind.words}));
        ReportEvent(PERSISTENCY_WRITE_ERROR_ANALYTICS_EVENT, ANALYTICS_EVENT_ERROR_CAUSE_PERSIST_PATH_NA,
                    kind.fileName);
        return;
    }
    Enqueue(*folder / kind.fileName, kind.fileName, std::move(*text));
}

void FilePersistencyManager::UpdateLevelInfoAsync(std::string_view id)
{
    // This call also validates: it throws before full initialization, for a blank id and for an
    // unknown one, so no file name is built from such an id.
    const LevelPersistentInfo& record = GetLevelInfo(id);
    const std::optional<std::filesystem::path> levelsFolder = LevelsFolder();
    if (!levelsFolder)
    {
        services.logger->LogErrorFormat("Unable to update level '{0}' data - persist path not available.",
                                        {id});
        ReportEvent(PERSISTENCY_WRITE_ERROR_ANALYTICS_EVENT, ANALYTICS_EVENT_ERROR_CAUSE_PERSIST_PATH_NA,
                    LEVEL_DATA_FOLDER_NAME);
        return;
    }
    const std::string fileName = LevelFileName(id);
    // Two names are passed on purpose: "levels/3.dat" is the key for the sets, while the event
    // reports just "3.dat".
    if (!WriteAllowed(LevelsFileName(fileName), "level '" + std::string(id) + "' data", fileName))
    {
        return;
    }
    std::optional<std::string> text = levelInfoSerializer->Serialize(record);
    if (!text)
    {
        services.logger->LogErrorFormat("Unable to update level '{0}' data - serialization error.", {id});
        ReportEvent(PERSISTENCY_WRITE_ERROR_ANALYTICS_EVENT, ANALYTICS_EVENT_ERROR_CAUSE_SERIALIZATION,
                    fileName);
        return;
    }
    Enqueue(*levelsFolder / fileName, LevelsFileName(fileName), std::move(*text));
}

// Worked out anew on each call from the engine settings: "/data" gives "/data/persist". With a
// blank base the result would be the relative path "persist", which depends on the working
// directory, so none is returned and callers treat storage as unavailable.
std::optional<std::filesystem::path> FilePersistencyManager::PersistFolder() const
{
    const std::filesystem::path& base = services.engineSettings->DataDirectory();
    if (IsBlank(base.native()))
    {
        return std::nullopt;
    }
    return base / DATA_FOLDER_NAME;
}

std::optional<std::filesystem::path> FilePersistencyManager::LevelsFolder() const
{
    std::optional<std::filesystem::path> folder = PersistFolder();
    if (folder)
    {
        *folder /= LEVEL_DATA_FOLDER_NAME;
    }
    return folder;
}

// Reading, writing and cleaning all get the name from here, so id "3" leads to "3.dat" in each
// case.
std::string FilePersistencyManager::LevelFileName(std::string_view id)
{
    return MessageFormat::Fill(LEVEL_INFO_FILE_NAME_FORMAT, {id});
}

// Joins cause and file name into one text, such as "not_existing - user.dat". The view passed on
// points to a local string and is valid only during the call.
void FilePersistencyManager::ReportEvent(const char* eventName, std::string_view cause,
                                         std::string_view fileName)
{
    const std::string data = MessageFormat::Fill(ERROR_EVENT_DATA_FORMAT, {cause, fileName});
    services.analyticsTracker->ReportCustomEvent(eventName, std::string_view(data));
}

// Events match by name and cause, while the file is ignored. The first one stays with its file
// name and is marked as multiple; later ones are dropped, so only the first failing file is named.
void FilePersistencyManager::AddPendingEvent(std::vector<AnalyticsEventInfo>& pendingEvents,
                                             AnalyticsEventInfo event)
{
    const auto earlier = std::find_if(pendingEvents.begin(), pendingEvents.end(),
                                      [&](const AnalyticsEventInfo& pending) {
                                          return pending.eventName == event.eventName &&
                                                 pending.eventCause == event.eventCause;
                                      });
    if (earlier != pendingEvents.end())
    {
        earlier->multi = true;
        return;
    }
    pendingEvents.push_back(std::move(event));
}

} // namespace Korvale::Tavrine::Common::Persistency
