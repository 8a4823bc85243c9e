/*
 * Builds the long-lived services, connects them to the engine and takes them down again. The
 * constructor creates the plain services together in `Members`, then adds components to the
 * persistent scene's object and after them the ads, which may need one. The initialization methods
 * bring the services into use, spread over frames or completed at once by `VerifyInitialization`.
 * The services reach one another through raw pointers and references, so the declaration order in
 * `Members` decides creation and, reversed, destruction. An application pause is passed on to the
 * background writer.
 */
#include "common/Services.h"

#include "common/ServicesObject.h"
#include "common/ads/AdsRegistry.h"
#include "common/ads/HouseAdChooser.h"
#include "common/debug/DebugManager.h"
#include "common/localization/LocalizationManager.h"
#include "common/location/ConsentLocationProvider.h"
#include "common/persistency/FilePersistencyManager.h"
#include "common/persistency/FileWriteErrorHandler.h"
#include "common/persistency/model/serializers/json/GeneralInfoJsonSerializer.h"
#include "common/persistency/model/serializers/json/LevelInfoJsonSerializer.h"
#include "common/persistency/model/serializers/json/UserInfoJsonSerializer.h"
#include "common/stats/StatsCollector.h"
#include "engine/core/EngineContext.h"
#include "engine/core/EngineSettings.h"
#include "engine/core/LogSink.h"
#include "engine/core/MainThreadQueue.h"
#include "engine/core/TaskScheduler.h"
#include "engine/platform/DataDirectory.h"
#include "engine/scene/SceneManager.h"
#include "game/level/LevelAssetLoader.h"
#include "game/level/LevelRegistry.h"
#include "library/ads/DisabledAdsManager.h"
#include "library/ads/EnabledAdsManager.h"
#include "library/ads/HouseAdFrameworkWrapper.h"
#include "library/analytics/AnalyticsJournal.h"
#include "library/analytics/AnalyticsServiceManager.h"
#include "library/analytics/JournalSocialAppEventService.h"
#include "library/analytics/ServiceAnalyticsTracker.h"
#include "library/analytics/SocialSdkManager.h"
#include "library/location/LocalConsentService.h"
#include "library/logging/DisabledLogger.h"
#include "library/persistency/FileManager.h"
#include "library/persistency/FileSystemAsyncTextWriter.h"
#include "library/scene/AppStateManager.h"
#include "library/scene/EngineMainThreadManager.h"
#include "library/scene/WakeLockManager.h"
#include "library/utils/Event.h"
#include "library/utils/Exceptions.h"

#include <filesystem>
#include <mutex>
#include <sstream>
#include <system_error>

namespace Korvale::Tavrine::Common
{

using namespace Persistency::Model::Serializers::Json;

namespace
{

// An empty pointer selects the default, built from `args`; a given object is passed through and
// `args` goes unused, though the caller has evaluated it in both cases.
template <class Interface, class Default, class... Args>
std::unique_ptr<Interface> GivenOr(std::unique_ptr<Interface> given, Args&&... args)
{
    return given != nullptr ? std::move(given) : std::make_unique<Default>(std::forward<Args>(args)...);
}

// Returns its argument so that the registration can stand inside the constructor call below:
// arguments are evaluated before the registry's constructor runs.
Engine::ResourceManager& WithLevelAssetTypes(Engine::ResourceManager& resources)
{
    // The registry loads the catalogue's specifications as assets of these types.
    Game::Level::LevelAssetLoader::RegisterAssetTypes(resources);
    return resources;
}

// An absent list leaves the choice of levels to the registry; a present but empty one is passed on
// as it is and does not fall back to the registry's own choice.
Game::Level::LevelRegistry MakeLevelRegistry(Engine::ResourceManager& resources,
                                             std::optional<std::vector<Game::Level::LevelInfo>> levels)
{
    return levels ? Game::Level::LevelRegistry(WithLevelAssetTypes(resources), std::move(*levels))
                  : Game::Level::LevelRegistry(WithLevelAssetTypes(resources));
}

// Gathers addresses without taking ownership. The services passed in are declared above
// `persistencyManager` in `Members`, so they exist before it and are destroyed after it; moving
// one below it would leave the manager with a dangling pointer.
Persistency::FilePersistencyManager::Dependencies
PersistencyDependencies(const Engine::EngineContext& context, Library::Persistency::IFileManager& fileManager,
                        Library::Persistency::IAsyncTextWriter& writer,
                        const Game::Level::ILevelRegistry& levelRegistry,
                        Library::Analytics::IAnalyticsTracker& tracker, Library::Logging::ILogger& logger,
                        Engine::MainThreadQueue& mainThreadQueue)
{
    Persistency::FilePersistencyManager::Dependencies dependencies;
    dependencies.engineSettings = &context.settings;
    dependencies.fileManager = &fileManager;
    dependencies.asyncTextWriter = &writer;
    dependencies.levelRegistry = &levelRegistry;
    dependencies.analyticsTracker = &tracker;
    dependencies.logger = &logger;
    dependencies.mainThreadQueue = &mainThreadQueue;
    return dependencies;
}

// Splits the setting at commas and drops empty pieces: "a,,b" gives two ids and an empty text
// gives none. Blanks are kept, so "a, b" yields " b" with its leading space as the second id.
std::vector<std::string> TestDeviceIds()
{
    std::vector<std::string> ids;
    std::istringstream listed(Settings::AD_TEST_DEVICE_IDS);
    for (std::string id; std::getline(listed, id, ',');)
    {
        if (!id.empty())
        {
            ids.push_back(id);
        }
    }
    return ids;
}

} // namespace

// The services in the order of their creation: each comes after those it keeps, so the level catalogue
// precedes the stored progress, which precedes the rough location.
struct Services::Members
{
    // Moves the owned objects and the levels out of `options`; the flags stay readable for the
    // `Services` constructor. Members are initialized in the order of their declaration, whatever
    // the order of this list, so an initializer may read a member only if it is declared above its
    // own. `houseAds` and `adsManager` start as null.
    Members(Engine::EngineContext& context, Options& options)
        : logger(
              GivenOr<Library::Logging::ILogger, Library::Logging::DisabledLogger>(std::move(options.logger)))
        , analyticsJournal(context.settings.DataDirectory() / Library::Analytics::AnalyticsJournal::FILE_NAME,
                           logger.get())
        , analyticsServiceManager(GivenOr<Library::Analytics::IAnalyticsServiceManager,
                                          Library::Analytics::AnalyticsServiceManager>(
              std::move(options.analyticsServiceManager), &analyticsJournal))
        , analyticsTracker(
              GivenOr<Library::Analytics::IAnalyticsTracker, Library::Analytics::ServiceAnalyticsTracker>(
                  std::move(options.analyticsTracker), analyticsServiceManager.get()))
        , socialAppEventService(&analyticsJournal)
        , socialSdkManager(&socialAppEventService, analyticsTracker.get())
        , localizationManager(context.resources)
        , fileManager(logger.get())
        , writeErrorHandler(&context.mainThread, analyticsTracker.get())
        , asyncTextWriter(&fileManager, &writeErrorHandler)
        , generalSerializer(logger.get())
        , levelSerializer(logger.get())
        , userSerializer(logger.get())
        , levelRegistry(MakeLevelRegistry(context.resources, std::move(options.levels)))
        , persistencyManager(&generalSerializer, &levelSerializer, &userSerializer,
                             PersistencyDependencies(context, fileManager, asyncTextWriter, levelRegistry,
                                                     *analyticsTracker, *logger, context.mainThread))
        , roughLocationProvider(AD_PUBLISHER_ID, &consentService, &persistencyManager, analyticsTracker.get(),
                                [this](bool euOrUnknownLocation)
                                { adsManager->UpdateRoughLocation(euOrUnknownLocation); })
        , houseAdChooser(levelRegistry, persistencyManager, localizationManager)
    {
    }

    std::unique_ptr<Library::Logging::ILogger> logger;
    Library::Analytics::AnalyticsJournal analyticsJournal;
    std::unique_ptr<Library::Analytics::IAnalyticsServiceManager> analyticsServiceManager;
    std::unique_ptr<Library::Analytics::IAnalyticsTracker> analyticsTracker;
    // This platform has no ad service: the game shows its own house ads or none. Both are made once
    // the services' object carries the dispatcher the ads' timing runs on.
    std::unique_ptr<Library::Ads::HouseAdFrameworkWrapper> houseAds;
    // Declared below `houseAds` because the enabled manager points to it and has to go first. The
    // rough location's callback dereferences this pointer, so the `Services` constructor has to
    // fill it before a location update can arrive.
    std::unique_ptr<Library::Ads::IAdsManager> adsManager;
    // This platform's consent service asks no one.
    Library::Location::LocalConsentService consentService;
    Library::Analytics::JournalSocialAppEventService socialAppEventService;
    Library::Analytics::SocialSdkManager socialSdkManager;
    Stats::StatsCollector statsCollector;
    Localization::LocalizationManager localizationManager;
    Library::Persistency::FileManager fileManager;
    Persistency::FileWriteErrorHandler writeErrorHandler;
    // Its worker thread starts here.
    Library::Persistency::FileSystemAsyncTextWriter asyncTextWriter;
    GeneralInfoJsonSerializer generalSerializer;
    LevelInfoJsonSerializer levelSerializer;
    UserInfoJsonSerializer userSerializer;
    Game::Level::LevelRegistry levelRegistry;
    Persistency::FilePersistencyManager persistencyManager;
    Location::ConsentLocationProvider roughLocationProvider;
    Ads::HouseAdChooser houseAdChooser;
    Game::General::GameCharacteristic gameCharacteristic;
    Ads::LevelEndAdState levelEndAd;

    // Non-owning pointers to the persistent object and its components. They stay null until the
    // `Services` constructor fills them and are not to be used once the destructor has called
    // `Destroy`.
    Engine::SceneObject* object = nullptr;
    Library::Scene::AppStateManager* appStateManager = nullptr;
    Library::Scene::WakeLockManager* wakeLockManager = nullptr;
    Library::Scene::EngineMainThreadManager* mainThreadManager = nullptr;
    Debug::DebugManager* debugManager = nullptr;
    // Guards the persistent object's component that other threads may reach.
    mutable std::mutex behavioralServicesLock;
    Library::Utils::Event<bool>::Token appPauseToken = 0;
};

// The `std::error_code` overload makes `exists` answer false when the folder cannot be examined,
// where the plain one would throw; an unknown executable folder counts as no build tree as well.
bool Services::RunsFromBuildTree()
{
    const std::optional<std::filesystem::path> folder = Engine::ExecutableDirectory();
    std::error_code error;
    return folder && std::filesystem::exists(*folder / "CMakeCache.txt", error);
}

// The order in the body matters: the application state and the wake lock come before
// `ServicesObject`, which takes them by reference, and the main-thread dispatcher comes before the
// house ads, which are given its pointer.
Services::Services(Engine::EngineContext& engineContext, Options options)
    : context(engineContext)
    , developmentMode(options.developmentMode)
    , members(std::make_unique<Members>(engineContext, options))
{
    Engine::Scene& persistentScene = context.scenes.PersistentScene();
    members->object = &persistentScene.CreateObject("Services");
    members->appStateManager = &members->object->AddComponent<Library::Scene::AppStateManager>();
    members->appStateManager->Initialize(context.input, context.clock, context.audio);
    members->wakeLockManager = &members->object->AddComponent<Library::Scene::WakeLockManager>();
    members->wakeLockManager->Initialize(context.settings, context.clock);
    members->mainThreadManager = &members->object->AddComponent<Library::Scene::EngineMainThreadManager>();
    members->mainThreadManager->Initialize(context.mainThread);
    Debug::DebugManager::Sources debugSources;
    debugSources.statsCollector = &members->statsCollector;
    debugSources.persistencyManager = &members->persistencyManager;
    debugSources.levelRegistry = &members->levelRegistry;
    debugSources.fontPath = DEBUG_OVERLAY_FONT_PATH;
    auto& debugManager = members->object->AddComponent<Debug::DebugManager>(std::move(debugSources));
    debugManager.SetEnabled(options.debugOverlay);
    {
        const std::lock_guard lock(members->behavioralServicesLock);
        members->debugManager = &debugManager;
    }
    auto& servicesObject =
        members->object->AddComponent<ServicesObject>(*members->appStateManager, *members->wakeLockManager);
    servicesObject.SetDebugManager(&debugManager);
    persistentScene.SetFrameUpdater(&servicesObject);
    // An explicit option beats the build's setting: `houseAds` set to false disables the ads even
    // where the setting is true, and an unset one follows the setting.
    if (options.houseAds.value_or(Settings::HOUSE_ADS))
    {
        members->houseAds = std::make_unique<Library::Ads::HouseAdFrameworkWrapper>(
            persistentScene, members->mainThreadManager, HOUSE_ADS_FONT_PATH,
            [chooser = &members->houseAdChooser] { return chooser->Choose(); });
        members->adsManager = std::make_unique<Library::Ads::EnabledAdsManager>(
            members->houseAds.get(), Ads::AdsRegistry::LEVEL_END_INTERSTITIAL_UNIT_ID, TestDeviceIds());
        servicesObject.SetHouseAds(members->houseAds.get());
    }
    else
    {
        // Keeps `AdsManager()` usable without ads, so callers need no null check there, unlike
        // with `HouseAds()`, which returns null in this case.
        members->adsManager = std::make_unique<Library::Ads::DisabledAdsManager>();
    }
    members->appPauseToken = members->appStateManager->AppPauseChanged().Subscribe(
        [this](bool paused) { HandleAppPauseChanged(paused); });
}

// Undoes the ties to the engine while `members` is still whole, since its contents are destroyed
// after this body ends. The pause callback is removed first because it captures `this`, and the
// frame updater is cleared before the object that holds it is destroyed.
Services::~Services()
{
    members->appStateManager->AppPauseChanged().Unsubscribe(members->appPauseToken);
    context.scenes.PersistentScene().SetFrameUpdater(nullptr);
    members->object->Destroy();
    // Has to come before the pending main-thread work is run: a write failing during `Quit` is
    // reported through that queue, and in the reverse order the report could stay there after the
    // services it concerns are gone.
    members->asyncTextWriter.Quit();
    // The last writes' failures reach the stored progress, and through it the player, before it goes.
    context.mainThread.RunPending();
}

// The accessors are const yet hand out modifiable services, since constness stops at the `members`
// pointer. The references are valid no longer than this object.
Library::Logging::ILogger& Services::Logger() const
{
    return *members->logger;
}

Library::Analytics::AnalyticsJournal& Services::AnalyticsJournal() const
{
    return members->analyticsJournal;
}

Library::Analytics::IAnalyticsServiceManager& Services::AnalyticsServiceManager() const
{
    return *members->analyticsServiceManager;
}

Library::Analytics::IAnalyticsTracker& Services::AnalyticsTracker() const
{
    return *members->analyticsTracker;
}

Library::Ads::IAdsManager& Services::AdsManager() const
{
    return *members->adsManager;
}

Library::Ads::HouseAdFrameworkWrapper* Services::HouseAds() const
{
    return members->houseAds.get();
}

Library::Location::IRoughLocationProvider& Services::RoughLocationProvider() const
{
    return members->roughLocationProvider;
}

Library::Analytics::ISocialSdkManager& Services::SocialSdkManager() const
{
    return members->socialSdkManager;
}

Stats::IStatsCollector& Services::StatsCollector() const
{
    return members->statsCollector;
}

Localization::LocalizationManager& Services::LocalizationManager() const
{
    return members->localizationManager;
}

Library::Persistency::IFileManager& Services::FileManager() const
{
    return members->fileManager;
}

Library::Persistency::IAsyncTextWriter& Services::AsyncTextWriter() const
{
    return members->asyncTextWriter;
}

Persistency::IPersistencyManager& Services::PersistencyManager() const
{
    return members->persistencyManager;
}

Game::Level::ILevelRegistry& Services::LevelRegistry() const
{
    return members->levelRegistry;
}

Library::Scene::AppStateManager& Services::AppStateManager() const
{
    return *members->appStateManager;
}

Library::Scene::WakeLockManager& Services::WakeLockManager() const
{
    return *members->wakeLockManager;
}

// The lock covers the reading of the pointer alone, not what a caller later does through the
// returned reference.
Debug::DebugManager& Services::DebugManager() const
{
    const std::lock_guard lock(members->behavioralServicesLock);
    return *members->debugManager;
}

Game::General::GameCharacteristic& Services::GameCharacteristic() const
{
    return members->gameCharacteristic;
}

Ads::LevelEndAdState& Services::LevelEndAd() const
{
    return members->levelEndAd;
}

Library::Scene::EngineMainThreadManager& Services::MainThreadManager() const
{
    return *members->mainThreadManager;
}

void Services::InitializeBasic()
{
    members->localizationManager.Initialize(context.settings.SystemLanguage());
}

void Services::InitializeAdvanced()
{
    members->persistencyManager.BasicInitialize();
    members->roughLocationProvider.Initialize();
}

// A coroutine working on this object, so the services have to exist until the task ends. The
// catalogue comes first because the persistency manager works with the level registry; the two
// plain calls between the waits need it loaded.
Engine::Task Services::InitializeTimeConsuming()
{
    co_await members->levelRegistry.Initialize();
    LogLeftOutLevels();
    SaveLevelSpecifications();
    co_await members->persistencyManager.Initialize();
}

void Services::VerifyInitialization()
{
    // Tells the caller whether to run the stage now. A finished stage gives false in both modes;
    // an unfinished one gives true in development mode and throws otherwise, so the `if` bodies
    // below belong to development mode alone.
    const auto require = [this](bool initialized, const char* message)
    {
        if (!initialized && !developmentMode)
        {
            throw Library::Utils::InvalidOperationException(message);
        }
        return !initialized;
    };
    if (require(members->localizationManager.Initialized(),
                "Localization manager initialization not performed."))
    {
        InitializeBasic();
    }
    // This check stands for the tracker, the ads and the social start-up as well: they are not
    // asked about separately, so a start-up that finishes the analytics has to run them itself.
    if (require(members->analyticsServiceManager->InitializationFinished(),
                "Analytics start-up not performed."))
    {
        // A scene started directly does not wait for a service that needs time: the run goes on
        // without it, as after the loading screen's time limit. It starts before the records are
        // read, so their warnings reach the journal as they do after the loading screen.
        members->analyticsServiceManager->StartInitialization();
        members->analyticsServiceManager->AbandonInitialization();
        members->analyticsTracker->Initialize();
        members->adsManager->Initialize();
        members->socialSdkManager.StartInitialization();
    }
    if (require(members->levelRegistry.Initialized(), "Level registry initialization not performed."))
    {
        // Blocks until the coroutine is done, in place of the frames that
        // `InitializeTimeConsuming` spreads it over; the two calls after it repeat that method's
        // steps and need the catalogue loaded.
        context.tasks.RunToEnd(members->levelRegistry.Initialize());
        LogLeftOutLevels();
        SaveLevelSpecifications();
    }
    if (require(members->persistencyManager.Initialized(),
                "Persistency manager initialization not performed."))
    {
        context.tasks.RunToEnd(members->persistencyManager.Initialize());
    }
    if (require(members->roughLocationProvider.Initialized(),
                "Rough location provider initialization not performed."))
    {
        members->roughLocationProvider.Initialize();
    }
}

// Clearing first lets a repeated call rebuild the list without duplicates. The entries point to
// specifications obtained from the registry and do not own them; index i here is level i there. An
// empty catalogue gives an empty list.
void Services::SaveLevelSpecifications()
{
    const Game::Level::ILevelRegistry& registry = members->levelRegistry;
    levelSpecifications.clear();
    levelSpecifications.reserve(static_cast<std::size_t>(registry.LevelsCount()));
    for (int i = 0; i < registry.LevelsCount(); ++i)
    {
        levelSpecifications.push_back(&registry.GetLevelSpecification(i));
    }
}

// Writes to the engine's log, not to the services' logger, whose default discards messages. A
// level "one" of the pack "cave" is listed as 'cave/one', followed by the reason the registry
// recorded.
void Services::LogLeftOutLevels() const
{
    for (const auto& leftOut : members->levelRegistry.LeftOutLevels())
    {
        context.log.Write(Engine::LogLevel::Error, "The level '" + leftOut.level->LevelPack() + "/" +
                                                       leftOut.level->ResourceName() +
                                                       "' is left out: " + leftOut.reason);
    }
}

// Reached through the subscription made in the constructor. A game that quits while paused gets no
// resuming call; the writer's queue is then emptied by `Quit` in the destructor.
void Services::HandleAppPauseChanged(bool paused)
{
    // A paused game may be ended by the system without notice: what is queued is written now.
    if (paused)
    {
        members->asyncTextWriter.Suspend();
    }
    else
    {
        members->asyncTextWriter.Resume();
    }
}

} // namespace Korvale::Tavrine::Common
