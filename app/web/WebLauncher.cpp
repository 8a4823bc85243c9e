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

#include <cstdio>
#include <emscripten.h>

namespace Korvale::Tavrine::App
{

using namespace Korvale::Engine;

WebLauncher::WebLauncher(std::filesystem::path content, std::filesystem::path data)
    : contentDirectory(std::move(content))
    , dataDirectory(std::move(data))
    , log(std::make_unique<StderrLogSink>(LogLevel::Warning))
    , fetcher(std::make_unique<WebContentFetcher>())
{
}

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
    if (!TextFile::CreateDirectories(dataDirectory, &reason))
    {
        std::fprintf(stderr, "tavrine: %s\n", reason.c_str());
        return false;
    }
    // The page's whole size; SDL follows the page when it changes (a phone turned, a resized window).
    WindowOptions windowOptions;
    windowOptions.width = EM_ASM_INT({ return window.innerWidth; });
    windowOptions.height = EM_ASM_INT({ return window.innerHeight; });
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

    services = std::make_unique<Common::Services>(host->Context(), Common::Services::Options{});
    RegisterGameScenes(host->Scenes(), *services);
    host->Scenes().RegisterScene(ErrorSceneBuilder::SCENE_NAME, [this](Scene& scene)
                                 { ErrorSceneBuilder::Build(scene, sceneFailure.value_or(std::string())); });
    host->Scenes().SetBuildFailureHandler(
        [this](const std::string& sceneName, const std::string& message)
        {
            sceneFailure = "Unable to build the scene '" + sceneName + "': " + message;
            if (sceneName != ErrorSceneBuilder::SCENE_NAME)
            {
                host->Scenes().LoadSceneAsync(ErrorSceneBuilder::SCENE_NAME);
            }
        });
    host->Scenes().LoadSceneAsync(FIRST_SCENE_NAME);
    host->Scenes().ApplyPendingChanges();
    return true;
}

void WebLauncher::RunFrame()
{
    host->RunFrame();
    const Scene* scene = host->Scenes().ActiveScene();
    if (scene != nullptr && host->Scenes().SceneChanges() != reportedSceneChanges)
    {
        reportedSceneChanges = host->Scenes().SceneChanges();
        EM_ASM({ Module.tavrineScene&& Module.tavrineScene(UTF8ToString($0)); }, scene->Name().c_str());
    }
}

} // namespace Korvale::Tavrine::App
