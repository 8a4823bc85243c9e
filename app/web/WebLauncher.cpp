/*
 * Runs the game inside a web page. Start opens the window, gathers the backends into the engine
 * host, creates the services, registers the scenes and picks the first one; RunFrame then advances
 * the game one frame per call and needs a Start that returned true, since the host is made there.
 * A level named in the options opens only once its content has arrived, which is checked at every
 * frame. The page hears of scene changes and level ends through optional functions on Module, and
 * the scene change count decides when there is something new to tell.
 */
#include "app/web/WebLauncher.h"

#include "app/ErrorSceneBuilder.h"
#include "common/Services.h"
#include "engine/audio/SdlAudioDevice.h"
#include "engine/core/LogSink.h"
#include "engine/core/SdlEngineSettings.h"
#include "engine/core/SdlTimeSource.h"
#include "engine/input/SdlInput.h"
#include "engine/platform/TextFile.h"
#include "engine/platform/web/WebContentFetcher.h"
#include "engine/render/GlRenderer.h"
#include "engine/render/SdlGlWindow.h"
#include "engine/resources/FetchedContentPackages.h"
#include "game/general/LoadedGame.h"
#include "game/level/LevelCatalogue.h"
#include "game/level/LevelLoader.h"
#include "game/level/LevelProgressDescription.h"
#include "game/scene/autoplay/AutoplayControls.h"
#include "game/scene/game/GameController.h"

#include <cstdio>
#include <emscripten.h>

namespace Korvale::Tavrine::App
{

using namespace Korvale::Engine;

WebLauncher::WebLauncher(std::filesystem::path content, std::filesystem::path data, Options launchOptions)
    : contentDirectory(std::move(content))
    , dataDirectory(std::move(data))
    , options(std::move(launchOptions))
    , levels(Game::Level::LevelCatalogue::CreateLevels())
    , log(std::make_unique<StderrLogSink>(LogLevel::Warning))
    , fetcher(std::make_unique<WebContentFetcher>())
{
}

// The scenes were built with references to the services, so the active one is closed before the
// services go, and the services go while the host whose context they were given still exists. The
// host is null if Start failed early.
WebLauncher::~WebLauncher()
{
    if (host)
    {
        host->Scenes().CloseActiveScene();
    }
    services.reset();
}

bool WebLauncher::Start()
{
    std::string reason;
    // Comes first because the settings backend below is given this directory.
    if (!TextFile::CreateDirectories(dataDirectory, &reason))
    {
        std::fprintf(stderr, "tavrine: %s\n", reason.c_str());
        return false;
    }
    // The page's whole size; SDL follows the page when it changes (a phone turned, a resized window).
    WindowOptions windowOptions;
    windowOptions.width = EM_ASM_INT({ return window.innerWidth; });
    windowOptions.height = EM_ASM_INT({ return window.innerHeight; });
    // The input and the renderer are both built on this window, so it has to be open before them
    // and outlast the host that owns them.
    window = SdlGlWindow::Open(windowOptions, reason);
    if (!window)
    {
        std::fprintf(stderr, "tavrine: %s\n", reason.c_str());
        return false;
    }
    EngineBackends backends;
    backends.time = std::make_unique<SdlTimeSource>();
    backends.settings = std::make_unique<SdlEngineSettings>(dataDirectory);
    backends.input = std::make_unique<SdlInput>(window->Handle());
    backends.renderer = std::make_unique<GlRenderer>(*window);
    // The browser lets the page's audio start with the player's first touch; until then its clock
    // stands still.
    backends.audio = SdlAudioDevice::Open(*log);
    // Each level's clips and data come when the level is chosen.
    backends.packages = std::make_unique<FetchedContentPackages>(contentDirectory, *fetcher, *log);
    host = std::make_unique<EngineHost>(std::move(backends), contentDirectory, *log);

    const Game::Level::LevelInfo* level = nullptr;
    if (!options.level.empty())
    {
        // An unknown name is no failure: level stays null, and the game takes the same path as
        // without a level, autoplay included, which is then ignored.
        level = Game::Level::LevelCatalogue::Find(levels, options.level);
        if (level == nullptr)
        {
            std::fprintf(stderr, "tavrine: there is no level named '%s'; the game starts as usual.\n",
                         options.level.c_str());
        }
    }
    Common::Services::Options serviceOptions;
    // A level opened at once completes the start-up the loading screen would have made.
    serviceOptions.developmentMode = level != nullptr;
    services = std::make_unique<Common::Services>(host->Context(), std::move(serviceOptions));
    Game::Scene::GameSceneBuilder::Options gameOptions;
    if (level != nullptr && options.autoplay)
    {
        gameOptions.additionalControls = [](Game::Controls::IGameControlHandler& handler,
                                            const Game::Scene::Planet::PlanetController& planet,
                                            const Game::Scene::Game::ITutorialController* tutorial)
        {
            return std::make_unique<Game::Scene::Autoplay::AutoplayControls>(
                planet, handler, 0.0, Game::Scene::Autoplay::AutoplayControls::MissRule{}, tutorial);
        };
    }
    RegisterGameScenes(host->Scenes(), *services, std::move(gameOptions));
    // The message is read when the error scene is built, not now, so it is that of the latest
    // failure.
    host->Scenes().RegisterScene(ErrorSceneBuilder::SCENE_NAME, [this](Scene& scene)
                                 { ErrorSceneBuilder::Build(scene, sceneFailure.value_or(std::string())); });
    host->Scenes().SetBuildFailureHandler(
        [this](const std::string& sceneName, const std::string& message)
        {
            sceneFailure = "Unable to build the scene '" + sceneName + "': " + message;
            // If the error scene itself cannot be built, asking for it again would only repeat the
            // failure, so nothing more is loaded.
            if (sceneName != ErrorSceneBuilder::SCENE_NAME)
            {
                host->Scenes().LoadSceneAsync(ErrorSceneBuilder::SCENE_NAME);
            }
        });
    if (level != nullptr)
    {
        services->GameCharacteristic().SetupGame(level, Game::General::GameDifficulty::Easy,
                                                 Game::General::GameMode::Sustained);
        requestedLevelPackage =
            host->Context().packages.Request(Game::Level::LevelLoader::GetLevelFolderPath(*level));
        // Loads the level at once if its package is already here; otherwise RunFrame asks again.
        OpenRequestedLevelOnceItsContentIsHere();
    }
    else
    {
        host->Scenes().LoadSceneAsync(FIRST_SCENE_NAME);
    }
    host->Scenes().ApplyPendingChanges();
    return true;
}

// Does nothing without a request or while the package is still arriving. Once the package is ready
// it loads the game scene, and if the download failed, the usual first scene.
void WebLauncher::OpenRequestedLevelOnceItsContentIsHere()
{
    if (!requestedLevelPackage || requestedLevelPackage->CurrentStatus() == ContentPackage::Status::Arriving)
    {
        return;
    }
    if (requestedLevelPackage->CurrentStatus() == ContentPackage::Status::Ready)
    {
        host->Scenes().LoadSceneAsync(Game::Scene::GameSceneBuilder::SCENE_NAME);
    }
    else
    {
        std::fprintf(stderr,
                     "tavrine: the level's content could not be downloaded (%s); the game starts as usual.\n",
                     requestedLevelPackage->FailureReason().c_str());
        host->Scenes().LoadSceneAsync(FIRST_SCENE_NAME);
    }
    // Dropping the request makes this happen once; kept, it would load the scene again at every
    // frame.
    requestedLevelPackage.reset();
}

void WebLauncher::RunFrame()
{
    // Before the host's frame, so a level whose content has just arrived is already asked for when
    // that frame runs.
    OpenRequestedLevelOnceItsContentIsHere();
    host->RunFrame();
    const Scene* scene = host->Scenes().ActiveScene();
    // While no scene is active the count is left unreported, so the change is told in a later
    // frame, when there is a name to give.
    if (scene != nullptr && host->Scenes().SceneChanges() != reportedSceneChanges)
    {
        reportedSceneChanges = host->Scenes().SceneChanges();
        // The check before the call lets a page without this function run the game as well.
        EM_ASM({ Module.tavrineScene&& Module.tavrineScene(UTF8ToString($0)); }, scene->Name().c_str());
    }
    ReportLevelEnd();
}

// Searches the scene once per scene change and keeps the answer, even a null one, so other frames
// cost only a comparison. A new scene also clears levelEndReported, which allows one report per
// scene.
Game::Scene::Game::GameController* WebLauncher::ActiveGameController()
{
    const std::uint64_t sceneChanges = host->Scenes().SceneChanges();
    if (searchedSceneChanges != sceneChanges)
    {
        searchedSceneChanges = sceneChanges;
        Scene* scene = host->Scenes().ActiveScene();
        gameController =
            scene != nullptr ? scene->FindComponent<Game::Scene::Game::GameController>(true) : nullptr;
        levelEndReported = false;
    }
    return gameController;
}

void WebLauncher::ReportLevelEnd()
{
    using State = Game::Scene::Game::GameController::State;
    // Has to come before levelEndReported is tested, because this call may clear it.
    const Game::Scene::Game::GameController* controller = ActiveGameController();
    if (controller == nullptr || levelEndReported)
    {
        return;
    }
    const State state = controller->GetState();
    if (state == State::Error)
    {
        // The level's error screen says only that something went wrong; the console says what.
        levelEndReported = true;
        std::fprintf(stderr, "tavrine: the level stopped with an error: %s\n",
                     controller->FailureMessage().c_str());
        // The page gets the same values as for a loss without stars; only the console tells the
        // two apart.
        EM_ASM({ Module.tavrineLevelEnded&& Module.tavrineLevelEnded(false, 0); });
        return;
    }
    if (state != State::Win && state != State::Loss)
    {
        return;
    }
    levelEndReported = true;
    const auto* timeline = controller->PlayedGame().LevelProgressDescription();
    // Only numbers are passed in, so the script's comparison makes the boolean: a win with three
    // stars calls tavrineLevelEnded(true, 3). A loss passes its stars too, and a game without a
    // timeline counts as 0.
    EM_ASM({ Module.tavrineLevelEnded&& Module.tavrineLevelEnded($0 != 0, $1); }, state == State::Win ? 1 : 0,
           timeline != nullptr ? timeline->StarsCount() : 0);
}

} // namespace Korvale::Tavrine::App
