#pragma once

// The application's services, created once per run in a fixed order and living longer than any
// scene: logging, analytics and its start-up, ads, the player's rough location, the social app
// events, statistics, localization, files and their background writer, the stored progress and the
// level catalogue. Scenes receive this object when they are registered; nothing is handed to them
// one service at a time. Four components of the scenes' persistent object come with it: the
// application state, the wake lock, the main-thread dispatcher and the developer overlay, run once
// per frame before the open scene.
//
// The services become usable in stages (the loading scene goes through them in this order):
// InitializeBasic (localization), InitializeAdvanced (the user record, location and consent), the
// analytics start-up, then InitializeTimeConsuming (the level catalogue, the general and level
// records). A scene started directly calls VerifyInitialization, which in development mode (the game
// runs from its build tree) completes what is missing on the spot.

#include "common/ads/LevelEndAdState.h"
#include "common/settings/BuildSettings.h"
#include "engine/core/Task.h"
#include "game/general/GameCharacteristic.h"
#include "game/level/LevelInfo.h"
#include "library/analytics/IAnalyticsServiceManager.h"
#include "library/analytics/IAnalyticsTracker.h"
#include "library/logging/ILogger.h"

#include <memory>
#include <optional>
#include <vector>

namespace Korvale::Engine
{
struct EngineContext;
}

namespace Korvale::Library::Analytics
{
class AnalyticsJournal;
class ISocialSdkManager;
} // namespace Korvale::Library::Analytics

namespace Korvale::Library::Ads
{
class HouseAdFrameworkWrapper;
class IAdsManager;
} // namespace Korvale::Library::Ads

namespace Korvale::Library::Location
{
class IRoughLocationProvider;
}

namespace Korvale::Library::Persistency
{
class IAsyncTextWriter;
class IFileManager;
} // namespace Korvale::Library::Persistency

namespace Korvale::Library::Scene
{
class AppStateManager;
class EngineMainThreadManager;
class WakeLockManager;
} // namespace Korvale::Library::Scene

namespace Korvale::Tavrine::Game::Level
{
class ILevelRegistry;
class LevelSpecification;
} // namespace Korvale::Tavrine::Game::Level

namespace Korvale::Tavrine::Common::Stats
{
class IStatsCollector;
}

namespace Korvale::Tavrine::Common::Debug
{
class DebugManager;
}

namespace Korvale::Tavrine::Common::Localization
{
class LocalizationManager;
}

namespace Korvale::Tavrine::Common::Persistency
{
class IPersistencyManager;
}

namespace Korvale::Tavrine::Common
{

class Services
{
public:
    static constexpr const char* AD_PUBLISHER_ID = Settings::AD_PUBLISHER_ID;
    // The font the house ads are drawn with.
    static constexpr const char* HOUSE_ADS_FONT_PATH = "fonts/DejaVuSans";
    // The font the developer overlay is drawn with.
    static constexpr const char* DEBUG_OVERLAY_FONT_PATH = "fonts/DejaVuSans";

    struct Options
    {
        // The levels in play order; none: the shipped catalogue.
        std::optional<std::vector<Game::Level::LevelInfo>> levels;
        // None: logging off, as the game ships.
        std::unique_ptr<Library::Logging::ILogger> logger;
        // None: the journal's start-up ("analytics.jsonl" in the data directory).
        std::unique_ptr<Library::Analytics::IAnalyticsServiceManager> analyticsServiceManager;
        // None: the tracker reporting through the analytics service.
        std::unique_ptr<Library::Analytics::IAnalyticsTracker> analyticsTracker;
        // The game's own house ads (true) or none (false); none: as the build chose.
        std::optional<bool> houseAds;
        // The game runs from its build tree: a scene started directly completes the start-up itself.
        bool developmentMode = false;
        // The developer overlay is switched on (and shown in every scene).
        bool debugOverlay = false;
    };

    // True when the running program sits in a build tree (its folder holds CMake's cache); an
    // installed game has none next to it.
    static bool RunsFromBuildTree();

    Services(Engine::EngineContext& context, Options options);
    // Quitting: the background writer performs what is queued, also while suspended, and its failures
    // are told through the stored progress, before the records it refers to go.
    ~Services();
    Services(const Services&) = delete;
    Services& operator=(const Services&) = delete;

    // In the order they are created.
    Library::Logging::ILogger& Logger() const;
    // Where this platform's analytics and social services write what they are told.
    Library::Analytics::AnalyticsJournal& AnalyticsJournal() const;
    Library::Analytics::IAnalyticsServiceManager& AnalyticsServiceManager() const;
    Library::Analytics::IAnalyticsTracker& AnalyticsTracker() const;
    Library::Ads::IAdsManager& AdsManager() const;
    // The framework of the house ads; none when the game shows no ads.
    Library::Ads::HouseAdFrameworkWrapper* HouseAds() const;
    Library::Location::IRoughLocationProvider& RoughLocationProvider() const;
    Library::Analytics::ISocialSdkManager& SocialSdkManager() const;
    Stats::IStatsCollector& StatsCollector() const;
    Localization::LocalizationManager& LocalizationManager() const;
    Library::Persistency::IFileManager& FileManager() const;
    Library::Persistency::IAsyncTextWriter& AsyncTextWriter() const;
    Persistency::IPersistencyManager& PersistencyManager() const;
    Game::Level::ILevelRegistry& LevelRegistry() const;
    // The game the player chose in the menu, read by the scenes it leads to.
    Game::General::GameCharacteristic& GameCharacteristic() const;
    Ads::LevelEndAdState& LevelEndAd() const;

    // Components of the scenes' persistent object, for the whole run.
    Library::Scene::AppStateManager& AppStateManager() const;
    Library::Scene::WakeLockManager& WakeLockManager() const;
    Library::Scene::EngineMainThreadManager& MainThreadManager() const;
    // The developer overlay; reached under the lock of the persistent object's components.
    Debug::DebugManager& DebugManager() const;

    bool DevelopmentMode() const { return developmentMode; }

    // Localization in the system's language.
    void InitializeBasic();
    // The user record, then the rough location (which reads it).
    void InitializeAdvanced();
    // The level catalogue, then the general and level records, over several frames.
    Engine::Task InitializeTimeConsuming();
    // Completes a missing stage at once in development mode; otherwise a missing stage is an
    // invalid-operation failure naming it.
    void VerifyInitialization();
    // Every listed level's specification in catalogue order, kept loaded for the whole run.
    void SaveLevelSpecifications();
    const std::vector<const Game::Level::LevelSpecification*>& LevelSpecifications() const
    {
        return levelSpecifications;
    }

private:
    struct Members;

    void HandleAppPauseChanged(bool paused);
    // Writes each level the catalogue left out to the engine's log as an error.
    void LogLeftOutLevels() const;

    Engine::EngineContext& context;
    bool developmentMode;
    std::unique_ptr<Members> members;
    std::vector<const Game::Level::LevelSpecification*> levelSpecifications;
};

} // namespace Korvale::Tavrine::Common
