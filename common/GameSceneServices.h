#pragma once

// The application's services that the game scene works with, wired explicitly until the game has a
// services locator: the logger and the analytics tracker (both the disabled ones the game ships
// with), the level catalogue, and the player's progress in files of the data directory with their
// background writer. They live for the whole run, longer than any scene. Creating them registers the
// level asset types with the resource manager; Initialize loads the catalogue's specifications and
// the stored records over the following frames.

#include "engine/core/Task.h"
#include "game/level/LevelInfo.h"
#include "library/analytics/IAnalyticsTracker.h"
#include "library/logging/ILogger.h"

#include <memory>
#include <optional>
#include <vector>

namespace Korvale::Engine
{
struct EngineContext;
}

namespace Korvale::Library::Logging
{
class ILogger;
}

namespace Korvale::Library::Persistency
{
class FileManager;
class FileSystemAsyncTextWriter;
} // namespace Korvale::Library::Persistency

namespace Korvale::Tavrine::Game::Level
{
class LevelRegistry;
}

namespace Korvale::Tavrine::Common::Stats
{
class IStatsCollector;
}

namespace Korvale::Tavrine::Common::Persistency
{
class FilePersistencyManager;
class FileWriteErrorHandler;
class IPersistencyManager;
namespace Model::Serializers::Json
{
class GeneralInfoJsonSerializer;
class LevelInfoJsonSerializer;
class UserInfoJsonSerializer;
} // namespace Model::Serializers::Json
} // namespace Korvale::Tavrine::Common::Persistency

namespace Korvale::Tavrine::Common
{

class GameSceneServices
{
public:
    // The shipped catalogue, or the given levels in play order; the disabled analytics tracker unless
    // another is given.
    explicit GameSceneServices(Engine::EngineContext& context,
                               std::optional<std::vector<Game::Level::LevelInfo>> levels = std::nullopt,
                               std::unique_ptr<Library::Analytics::IAnalyticsTracker> tracker = nullptr,
                               std::unique_ptr<Library::Logging::ILogger> gameLogger = nullptr);
    ~GameSceneServices();
    GameSceneServices(const GameSceneServices&) = delete;
    GameSceneServices& operator=(const GameSceneServices&) = delete;

    // Starts the initialisation on the scenes' persistent object, where it outlives scene changes.
    void StartInitialization();
    bool Initialized() const { return initialized; }

    Library::Logging::ILogger& Logger() const { return *logger; }
    Library::Analytics::IAnalyticsTracker& AnalyticsTracker() const { return *analyticsTracker; }
    Stats::IStatsCollector& StatsCollector() const { return *statsCollector; }
    Game::Level::LevelRegistry& LevelRegistry() const { return *levelRegistry; }
    Persistency::IPersistencyManager& PersistencyManager() const;

    // The system pauses the game (true), or resumes it: the background writer performs what is
    // queued and stops, or goes on. Quitting drains it too, when the services go.
    void HandleSystemPause(bool paused);
    bool WriterSuspended() const;

private:
    Engine::Task Initialize();

    Engine::EngineContext& context;
    std::unique_ptr<Library::Logging::ILogger> logger;
    std::unique_ptr<Library::Analytics::IAnalyticsTracker> analyticsTracker;
    std::unique_ptr<Stats::IStatsCollector> statsCollector;
    std::unique_ptr<Game::Level::LevelRegistry> levelRegistry;
    std::unique_ptr<Library::Persistency::FileManager> fileManager;
    std::unique_ptr<Persistency::FileWriteErrorHandler> writeErrorHandler;
    std::unique_ptr<Library::Persistency::FileSystemAsyncTextWriter> textWriter;
    std::unique_ptr<Persistency::Model::Serializers::Json::GeneralInfoJsonSerializer> generalSerializer;
    std::unique_ptr<Persistency::Model::Serializers::Json::LevelInfoJsonSerializer> levelSerializer;
    std::unique_ptr<Persistency::Model::Serializers::Json::UserInfoJsonSerializer> userSerializer;
    std::unique_ptr<Persistency::FilePersistencyManager> persistencyManager;
    bool started = false;
    bool initialized = false;
};

} // namespace Korvale::Tavrine::Common
