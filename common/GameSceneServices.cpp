/*
 * Builds the game's long-lived services in dependency order, then loads their data in a coroutine
 * that runs on the scenes' persistent object. The services refer to each other by raw pointers
 * into the unique_ptr members, so each must be created after those it uses and destroyed before
 * them. The level catalogue is loaded first, then the stored progress, and only then does
 * Initialized turn true. Pausing, resuming and destruction all act on the one background text
 * writer.
 */
#include "common/GameSceneServices.h"

#include "common/persistency/FilePersistencyManager.h"
#include "common/persistency/FileWriteErrorHandler.h"
#include "common/persistency/model/serializers/json/GeneralInfoJsonSerializer.h"
#include "common/persistency/model/serializers/json/LevelInfoJsonSerializer.h"
#include "common/persistency/model/serializers/json/UserInfoJsonSerializer.h"
#include "common/stats/StatsCollector.h"
#include "engine/core/EngineContext.h"
#include "engine/core/LogSink.h"
#include "engine/scene/SceneManager.h"
#include "game/level/LevelAssetLoader.h"
#include "game/level/LevelRegistry.h"
#include "library/analytics/DisabledAnalyticsTracker.h"
#include "library/logging/DisabledLogger.h"
#include "library/persistency/FileManager.h"
#include "library/persistency/FileSystemAsyncTextWriter.h"

namespace Korvale::Tavrine::Common
{

using namespace Persistency::Model::Serializers::Json;

// A null tracker or logger is replaced by its disabled version, so both members can be
// dereferenced from here on.
GameSceneServices::GameSceneServices(Engine::EngineContext& engineContext,
                                     std::optional<std::vector<Game::Level::LevelInfo>> levels,
                                     std::unique_ptr<Library::Analytics::IAnalyticsTracker> tracker,
                                     std::unique_ptr<Library::Logging::ILogger> gameLogger)
    : context(engineContext)
    , logger(gameLogger != nullptr ? std::move(gameLogger)
                                   : std::make_unique<Library::Logging::DisabledLogger>())
    , analyticsTracker(tracker != nullptr ? std::move(tracker)
                                          : std::make_unique<Library::Analytics::DisabledAnalyticsTracker>())
    , statsCollector(std::make_unique<Stats::StatsCollector>())
{
    Game::Level::LevelAssetLoader::RegisterAssetTypes(context.resources);
    // Tests whether a list was given, not whether it has entries: an empty vector still counts as
    // given and does not fall back to the default catalogue.
    levelRegistry = levels
                        ? std::make_unique<Game::Level::LevelRegistry>(context.resources, std::move(*levels))
                        : std::make_unique<Game::Level::LevelRegistry>(context.resources);
    fileManager = std::make_unique<Library::Persistency::FileManager>(logger.get());
    writeErrorHandler =
        std::make_unique<Persistency::FileWriteErrorHandler>(&context.mainThread, analyticsTracker.get());
    // Takes the raw pointers of the two members created just above; moved before them, it would be
    // handed null.
    textWriter = std::make_unique<Library::Persistency::FileSystemAsyncTextWriter>(fileManager.get(),
                                                                                   writeErrorHandler.get());
    generalSerializer = std::make_unique<GeneralInfoJsonSerializer>(logger.get());
    levelSerializer = std::make_unique<LevelInfoJsonSerializer>(logger.get());
    userSerializer = std::make_unique<UserInfoJsonSerializer>(logger.get());
    Persistency::FilePersistencyManager::Dependencies dependencies;
    dependencies.engineSettings = &context.settings;
    dependencies.fileManager = fileManager.get();
    dependencies.asyncTextWriter = textWriter.get();
    dependencies.levelRegistry = levelRegistry.get();
    dependencies.analyticsTracker = analyticsTracker.get();
    dependencies.logger = logger.get();
    persistencyManager = std::make_unique<Persistency::FilePersistencyManager>(
        generalSerializer.get(), levelSerializer.get(), userSerializer.get(), dependencies);
}

// Defined here, where the owned types are complete; the header only declares several of them, and
// unique_ptr needs the full type to delete.
GameSceneServices::~GameSceneServices()
{
    // The writer drains what the game queued before the records it refers to go.
    textWriter->Suspend();
}

Persistency::IPersistencyManager& GameSceneServices::PersistencyManager() const
{
    return *persistencyManager;
}

void GameSceneServices::HandleSystemPause(bool paused)
{
    if (paused)
    {
        textWriter->Suspend();
    }
    else
    {
        textWriter->Resume();
    }
}

bool GameSceneServices::WriterSuspended() const
{
    return textWriter->Suspended();
}

void GameSceneServices::StartInitialization()
{
    // Repeated calls do nothing, so the records are not loaded a second time over progress made
    // since.
    if (started)
    {
        return;
    }
    started = true;
    context.scenes.PersistentObject().StartTask(Initialize());
}

// The coroutine uses members after each suspension, so this object must stay alive until the task
// ends.
Engine::Task GameSceneServices::Initialize()
{
    try
    {
        co_await levelRegistry->Initialize();
    }
    catch (const std::exception& failure)
    {
        // The game scene then fails to start with the catalogue's own message and shows its error.
        context.log.Write(Engine::LogLevel::Error,
                          std::string("The level catalogue failed: ") + failure.what());
    }
    // Reached after a catalogue failure too, so Initialized tells that the sequence has ended, not
    // that the levels loaded.
    persistencyManager->BasicInitialize();
    co_await persistencyManager->Initialize();
    initialized = true;
}

} // namespace Korvale::Tavrine::Common
