#include "app/Launcher.h"

#include "common/GameScenes.h"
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

#include <chrono>
#include <cmath>
#include <cstdio>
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

} // namespace

Launcher::Launcher(LaunchOptions launchOptions)
    : options(std::move(launchOptions))
{
}

int Launcher::Run()
{
    StderrLogSink log;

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
        Fail("The content folder '" + contentDirectory.string() +
             "' does not exist; choose one with --content.");
        return EXIT_FAILURE_TO_START;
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
        auto input = std::make_unique<ScriptedInput>();
        input->SetScreen({static_cast<float>(options.width), static_cast<float>(options.height)}, 96.0F);
        backends.input = std::move(input);
        backends.renderer = std::make_unique<NullRenderer>();
        backends.audio =
            std::make_unique<OfflineAudioDevice>(OfflineAudioDevice::DEFAULT_SAMPLE_RATE, manualTime);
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

    EngineHost host(std::move(backends), contentDirectory, log);
    Common::RegisterGameScenes(host.Scenes());
    const std::string firstScene = options.scene.value_or(Common::FIRST_SCENE_NAME);
    if (!host.Scenes().HasScene(firstScene))
    {
        Fail("There is no scene named '" + firstScene + "'.");
        return EXIT_BAD_USAGE;
    }
    host.Scenes().LoadSceneAsync(firstScene);
    host.Scenes().ApplyPendingChanges();

    std::optional<long long> frameBudget = options.frames;
    if (options.seconds && (options.headless || options.screenshotFile))
    {
        frameBudget = static_cast<long long>(std::ceil(*options.seconds / HEADLESS_FRAME_TIME));
    }
    if (options.screenshotFile && !frameBudget)
    {
        frameBudget = SCREENSHOT_FRAMES;
    }
    const bool paced = !options.headless && !options.screenshotFile;
    const auto startedAt = std::chrono::steady_clock::now();
    for (long long frame = 0; !host.ShouldQuit(); ++frame)
    {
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
            manualTime->Step(HEADLESS_FRAME_TIME);
        }
        if (options.screenshotFile && frame + 1 == *frameBudget)
        {
            host.Renderer().RequestScreenshot(*options.screenshotFile);
        }
        host.RunFrame();
        // Vertical sync paces most displays; this keeps the loop at the target rate where it does not.
        if (paced && settings.TargetFrameRate() > 0)
        {
            const auto frameTime = std::chrono::duration<double>(1.0 / settings.TargetFrameRate());
            std::this_thread::sleep_until(frameStart +
                                          std::chrono::duration_cast<std::chrono::nanoseconds>(frameTime));
        }
    }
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
    return EXIT_OK;
}

} // namespace Korvale::Tavrine::App
