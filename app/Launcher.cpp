#include "app/Launcher.h"

#include "app/ErrorSceneBuilder.h"
#include "app/GameScenes.h"
#include "common/Services.h"
#include "common/localization/LocalizationManager.h"
#include "common/persistency/IPersistencyManager.h"
#include "common/persistency/StorageNoticeText.h"
#include "engine/audio/OfflineAudioDevice.h"
#include "engine/audio/SdlAudioDevice.h"
#include "engine/core/HeadlessEngineSettings.h"
#include "engine/core/LogSink.h"
#include "engine/core/SdlEngineSettings.h"
#include "engine/core/SdlTimeSource.h"
#include "engine/host/EngineHost.h"
#include "engine/input/ScriptedInput.h"
#include "engine/input/SdlInput.h"
#include "engine/platform/DataDirectory.h"
#include "engine/platform/TextFile.h"
#include "engine/render/GlRenderer.h"
#include "engine/render/NullRenderer.h"
#include "engine/render/SdlGlWindow.h"
#include "engine/resources/ResourceManager.h"
#include "engine/videomodule/VideoModuleLoader.h"
#include "game/general/LoadedGame.h"
#include "game/level/LevelCatalogue.h"
#include "game/level/LevelProgressDescription.h"
#include "game/scene/GameRandom.h"
#include "game/scene/autoplay/AutoplayControls.h"
#include "game/scene/game/GameController.h"
#include "library/logging/EnabledLogger.h"

#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <thread>

namespace Korvale::Tavrine::App
{
namespace
{

using namespace Korvale::Engine;

// The fixed frame time of headless and screenshot runs.
constexpr double HEADLESS_FRAME_TIME = 1.0 / 60.0;
// Frames a screenshot run draws when --frames does not say.
constexpr long long SCREENSHOT_FRAMES = 60;

void Fail(const std::string& message)
{
    std::fprintf(stderr, "tavrine: %s\n", message.c_str());
}

Tavrine::Game::General::GameMode ModeNamed(const std::string& name)
{
    using Tavrine::Game::General::GameMode;
    if (name == "NotSustained")
    {
        return GameMode::NotSustained;
    }
    if (name == "BlindNotSustained")
    {
        return GameMode::BlindNotSustained;
    }
    if (name == "Perfect")
    {
        return GameMode::Perfect;
    }
    return GameMode::Sustained;
}

// The signals that ask the game to end (an interrupt, a terminate, the session's end). Blocked in
// every thread, they wait to be picked up between frames, so the game quits as the player's quit
// does and the queued progress is written.
sigset_t QuitSignals()
{
    sigset_t signals;
    sigemptyset(&signals);
    for (const int signal : {SIGINT, SIGTERM, SIGHUP})
    {
        sigaddset(&signals, signal);
    }
    return signals;
}

std::optional<int> PendingQuitSignal(const sigset_t& quitSignals)
{
    sigset_t pending;
    if (sigpending(&pending) != 0)
    {
        return std::nullopt;
    }
    for (const int signal : {SIGINT, SIGTERM, SIGHUP})
    {
        if (sigismember(&quitSignals, signal) == 1 && sigismember(&pending, signal) == 1)
        {
            return signal;
        }
    }
    return std::nullopt;
}

// The game controller found in the open scene, kept until another scene opens: the game scene builds
// its controller with the scene, and searching the whole scene every frame is a large share of a
// headless frame.
struct FoundGameController
{
    std::optional<std::uint64_t> sceneChanges;
    Tavrine::Game::Scene::Game::GameController* controller = nullptr;
};

Tavrine::Game::Scene::Game::GameController* FindGameController(EngineHost& host, FoundGameController& found)
{
    const std::uint64_t sceneChanges = host.Scenes().SceneChanges();
    if (found.sceneChanges != sceneChanges)
    {
        found.sceneChanges = sceneChanges;
        Scene* scene = host.Scenes().ActiveScene();
        found.controller = scene != nullptr
                               ? scene->FindComponent<Tavrine::Game::Scene::Game::GameController>(true)
                               : nullptr;
    }
    return found.controller;
}

} // namespace

Launcher::Launcher(LaunchOptions launchOptions)
    : options(std::move(launchOptions))
{
}

int Launcher::Run()
{
    // Before any thread starts: each inherits the mask.
    const sigset_t quitSignals = QuitSignals();
    pthread_sigmask(SIG_BLOCK, &quitSignals, nullptr);
    StderrLogSink log(options.verbose ? LogLevel::Info : LogLevel::Warning);

    std::filesystem::path dataDirectory;
    if (options.dataDirectory)
    {
        dataDirectory = *options.dataDirectory;
    }
    else if (const auto perApplication = PerApplicationDataDirectory())
    {
        dataDirectory = *perApplication;
    }
    else
    {
        Fail("There is no per-user data directory for the progress; choose one with --data-dir.");
        return EXIT_FAILURE_TO_START;
    }
    std::string reason;
    if (!TextFile::CreateDirectories(dataDirectory, &reason))
    {
        Fail(reason);
        return EXIT_FAILURE_TO_START;
    }

    std::filesystem::path contentDirectory;
    if (options.contentDirectory)
    {
        contentDirectory = *options.contentDirectory;
    }
    else if (const auto executable = ExecutableDirectory())
    {
        contentDirectory = *executable / "content";
    }
    if (!std::filesystem::is_directory(contentDirectory))
    {
        const bool exists = std::filesystem::exists(contentDirectory);
        Fail("The content folder '" + contentDirectory.string() +
             (exists ? "' is not a folder" : "' does not exist") + "; choose one with --content.");
        return options.contentDirectory ? EXIT_BAD_USAGE : EXIT_FAILURE_TO_START;
    }

    std::unique_ptr<SdlGlWindow> window;
    ManualTimeSource* manualTime = nullptr;
    EngineBackends backends;
    if (options.headless)
    {
        auto time = std::make_unique<ManualTimeSource>();
        manualTime = time.get();
        backends.time = std::move(time);
        backends.settings = std::make_unique<HeadlessEngineSettings>(dataDirectory);
        auto input = std::make_unique<ScriptedInput>(manualTime);
        input->SetScreen({static_cast<float>(options.width), static_cast<float>(options.height)}, 96.0F);
        backends.input = std::move(input);
        backends.renderer = std::make_unique<NullRenderer>();
        // Nobody hears a headless run: unless it records, its clips are measured, not decoded, and
        // its clock moves on without mixing.
        backends.audio = std::make_unique<OfflineAudioDevice>(
            OfflineAudioDevice::DEFAULT_SAMPLE_RATE, manualTime,
            options.recordAudioFile ? OfflineAudioDevice::Output::Mixed
                                    : OfflineAudioDevice::Output::Unheard);
    }
    else
    {
        WindowOptions windowOptions;
        windowOptions.width = options.width;
        windowOptions.height = options.height;
        windowOptions.fullScreen = options.fullScreen;
        // A screenshot run needs no one to see the window, and draws the same picture however fast
        // the machine is.
        windowOptions.hidden = options.screenshotFile.has_value();
        windowOptions.verticalSync = !options.screenshotFile;
        window = SdlGlWindow::Open(windowOptions, reason);
        if (!window)
        {
            Fail(reason);
            return EXIT_FAILURE_TO_START;
        }
        if (options.screenshotFile)
        {
            auto time = std::make_unique<ManualTimeSource>();
            manualTime = time.get();
            backends.time = std::move(time);
        }
        else
        {
            backends.time = std::make_unique<SdlTimeSource>();
        }
        backends.settings = std::make_unique<SdlEngineSettings>(dataDirectory);
        backends.input = std::make_unique<SdlInput>(window->Handle());
        backends.renderer = std::make_unique<GlRenderer>(*window);
        // Without a device the game goes on, its audio clock following real time.
        backends.audio = SdlAudioDevice::Open(log);
    }
    IEngineSettings& settings = *backends.settings;

    auto* offlineAudio = dynamic_cast<OfflineAudioDevice*>(backends.audio.get());
    if (options.recordAudioFile && offlineAudio != nullptr)
    {
        offlineAudio->SetRecording(true);
    }
    EngineHost host(std::move(backends), contentDirectory, log);
    Game::Scene::GameSceneBuilder::Options gameOptions;
    gameOptions.seed = options.seed;
    if (options.autoplay)
    {
        const double offset = options.autoplayOffsetMilliseconds / 1000.0;
        gameOptions.additionalControls =
            [offset](Tavrine::Game::Controls::IGameControlHandler& handler,
                     const Tavrine::Game::Scene::Planet::PlanetController& planet,
                     const Tavrine::Game::Scene::Game::ITutorialController* tutorial)
        {
            return std::make_unique<Game::Scene::Autoplay::AutoplayControls>(
                planet, handler, offset, Game::Scene::Autoplay::AutoplayControls::MissRule{}, tutorial);
        };
    }
    Common::Services::Options serviceOptions;
    if (options.verbose)
    {
        serviceOptions.logger = std::make_unique<Library::Logging::EnabledLogger>();
    }
    // From the build tree a scene may be started directly (--level, --scene); an installed game always
    // goes through the loading scene.
    serviceOptions.developmentMode = Common::Services::RunsFromBuildTree();
    serviceOptions.debugOverlay = options.debugOverlay;
    auto services = std::make_unique<Common::Services>(host.Context(), std::move(serviceOptions));
    // What the player must know of the storage, also without --verbose and without a window.
    services->PersistencyManager().StorageProblemAdded().Subscribe(
        [&localization = services->LocalizationManager()](const Common::Persistency::StorageProblem& problem)
        {
            std::fprintf(stderr, "tavrine: warning: %s\n",
                         Common::Persistency::StorageNoticeText::Describe(problem, localization).c_str());
        });
    // FFmpeg is loaded only when the tutorial's intro first shows its video.
    Engine::VideoModuleLoader videoModule(Engine::VideoModuleLoader::BesideExecutable(),
                                          host.Context().resources, host.Audio().SampleRate());
    App::RegisterGameScenes(host.Scenes(), *services, gameOptions,
                            {&videoModule, options.headless || options.screenshotFile.has_value()});
    // The catalogue's entries must stay where they are while the game refers to them.
    const std::vector<Tavrine::Game::Level::LevelInfo> levels =
        Tavrine::Game::Level::LevelCatalogue::CreateLevels();
    if (options.level && !services->DevelopmentMode())
    {
        Fail("--level starts a level directly, which only a game run from its build tree can do; an "
             "installed game starts with its loading screen and menu.");
        return EXIT_BAD_USAGE;
    }
    if (options.level)
    {
        const Tavrine::Game::Level::LevelInfo* level =
            Tavrine::Game::Level::LevelCatalogue::Find(levels, *options.level);
        if (level == nullptr)
        {
            Fail("There is no level named '" + *options.level + "'.");
            return EXIT_BAD_USAGE;
        }
        services->GameCharacteristic().SetupGame(level, Tavrine::Game::General::GameDifficulty::Easy,
                                                 ModeNamed(options.mode.value_or("Sustained")));
    }
    const std::string firstScene = options.level ? Game::Scene::GameSceneBuilder::SCENE_NAME
                                                 : options.scene.value_or(App::FIRST_SCENE_NAME);
    for (const std::string& name : {firstScene, options.untilScene.value_or(firstScene)})
    {
        if (!host.Scenes().HasScene(name))
        {
            Fail("There is no scene named '" + name + "'.");
            return EXIT_BAD_USAGE;
        }
    }

    // A scene that cannot be built is never left as a blank screen: a window shows its failure, and
    // a run nobody watches ends with it. The scene manager has already written it to the log, which
    // reaches standard error.
    std::optional<std::string> sceneFailure;
    host.Scenes().RegisterScene(ErrorSceneBuilder::SCENE_NAME, [&sceneFailure](Scene& scene)
                                { ErrorSceneBuilder::Build(scene, sceneFailure.value_or(std::string())); });
    const bool endOnSceneFailure = options.headless || options.untilScene.has_value();
    host.Scenes().SetBuildFailureHandler(
        [&](const std::string& sceneName, const std::string& message)
        {
            sceneFailure = "Unable to build the scene '" + sceneName + "': " + message;
            if (!endOnSceneFailure && sceneName != ErrorSceneBuilder::SCENE_NAME)
            {
                host.Scenes().LoadSceneAsync(ErrorSceneBuilder::SCENE_NAME);
            }
        });
    host.Scenes().LoadSceneAsync(firstScene);
    host.Scenes().ApplyPendingChanges();

    const double headlessFrameTime = options.fps ? 1.0 / *options.fps : HEADLESS_FRAME_TIME;
    std::optional<long long> frameBudget = options.frames;
    if (options.seconds && (options.headless || options.screenshotFile))
    {
        frameBudget = static_cast<long long>(std::ceil(*options.seconds / headlessFrameTime));
    }
    if (options.screenshotFile && !frameBudget)
    {
        frameBudget = SCREENSHOT_FRAMES;
    }
    const bool paced = !options.headless && !options.screenshotFile;
    // A headless level ends the run with its result.
    const bool reportResult = options.headless && options.level.has_value();
    int exitCode = EXIT_OK;
    bool resultReported = false;
    bool untilSceneReached = false;
    std::optional<int> quitSignal;
    FoundGameController foundController;
    const auto startedAt = std::chrono::steady_clock::now();
    for (long long frame = 0; !host.ShouldQuit(); ++frame)
    {
        quitSignal = PendingQuitSignal(quitSignals);
        if (quitSignal || (sceneFailure && endOnSceneFailure))
        {
            break;
        }
        if (frameBudget && frame >= *frameBudget)
        {
            break;
        }
        if (options.seconds && paced &&
            std::chrono::duration<double>(std::chrono::steady_clock::now() - startedAt).count() >=
                *options.seconds)
        {
            break;
        }
        const auto frameStart = std::chrono::steady_clock::now();
        if (manualTime != nullptr)
        {
            // Time that does not follow the wall clock must not outrun the asset thread either: a
            // clip the game asked for is there in the next frame, as on a fast machine, so a run
            // sounds and ends the same however busy the machine is.
            host.Context().resources.WaitForAsyncLoads();
            manualTime->Step(headlessFrameTime);
        }
        if (options.screenshotFile && frame + 1 == *frameBudget)
        {
            host.Renderer().RequestScreenshot(*options.screenshotFile);
        }
        host.RunFrame();
        if (options.untilScene && host.Scenes().ActiveScene() != nullptr &&
            host.Scenes().ActiveScene()->Name() == *options.untilScene)
        {
            untilSceneReached = true;
            break;
        }
        if (reportResult)
        {
            if (const auto result = ReportResult(FindGameController(host, foundController)))
            {
                exitCode = *result;
                resultReported = true;
                break;
            }
        }
        // Vertical sync paces most displays; this keeps the loop at the target rate where it does not.
        if (paced && settings.TargetFrameRate() > 0)
        {
            const auto frameTime = std::chrono::duration<double>(1.0 / settings.TargetFrameRate());
            std::this_thread::sleep_until(frameStart +
                                          std::chrono::duration_cast<std::chrono::nanoseconds>(frameTime));
        }
    }
    if (quitSignal)
    {
        Fail(std::string("Stopped by ") + (*quitSignal == SIGINT ? "an interrupt" : "a signal to end") + ".");
        exitCode = EXIT_SIGNAL_BASE + *quitSignal;
    }
    else if (sceneFailure)
    {
        if (reportResult && !resultReported)
        {
            std::printf("Error: %s\n", sceneFailure->c_str());
        }
        exitCode = EXIT_ERROR;
    }
    else if (options.untilScene && !untilSceneReached)
    {
        Fail("The scene '" + *options.untilScene + "' was not reached.");
        exitCode = EXIT_TIMEOUT;
    }
    else if (reportResult && !resultReported)
    {
        std::printf("Timeout\n");
        exitCode = EXIT_TIMEOUT;
    }
    if (options.recordAudioFile && offlineAudio != nullptr &&
        !offlineAudio->WriteRecording(*options.recordAudioFile, &reason))
    {
        Fail("Unable to write the recording: " + reason);
        exitCode = exitCode == EXIT_OK ? EXIT_FAILURE_TO_START : exitCode;
    }
    // The scene goes before the services it works with.
    host.Scenes().CloseActiveScene();
    services.reset();
    if (options.screenshotFile)
    {
        const auto screenshot = host.Renderer().TakeScreenshotResult();
        if (!screenshot)
        {
            Fail("The game ended before the frame of the screenshot was drawn.");
            return EXIT_FAILURE_TO_START;
        }
        if (!screenshot->succeeded)
        {
            Fail(screenshot->message);
            return EXIT_FAILURE_TO_START;
        }
    }
    return exitCode;
}

std::optional<int> Launcher::ReportResult(const Game::Scene::Game::GameController* controller)
{
    using State = Game::Scene::Game::GameController::State;
    if (controller == nullptr)
    {
        return std::nullopt;
    }
    const State state = controller->GetState();
    if (state == State::Error)
    {
        std::printf("Error: %s\n", controller->FailureMessage().c_str());
        return EXIT_ERROR;
    }
    if (state != State::Win && state != State::Loss)
    {
        return std::nullopt;
    }
    const auto* timeline = controller->PlayedGame().LevelProgressDescription();
    const auto* random = controller->Owner().OwningScene().FindComponent<Game::Scene::GameRandom>(true);
    std::printf("%s stars=%d failedShortNotes=%d failedLongNoteBars=%d diamonds=%d seed=%llu\n",
                state == State::Win ? "Win" : "Loss", timeline != nullptr ? timeline->StarsCount() : 0,
                timeline != nullptr ? timeline->ShortNotesFailedCount() : 0,
                timeline != nullptr ? timeline->LongNoteBarsFailedCount() : 0,
                timeline != nullptr ? timeline->CollectedDiamondsCount() : 0,
                random != nullptr ? static_cast<unsigned long long>(random->Seed()) : 0ULL);
    return state == State::Win ? EXIT_OK : EXIT_LOSS;
}

} // namespace Korvale::Tavrine::App
