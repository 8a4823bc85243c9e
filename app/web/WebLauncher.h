#pragma once

// The game in a browser page: the window is the page's canvas with a WebGL2 context, the saves are
// the folder the page keeps in IndexedDB, the content is the page's preloaded files with each level's
// own fetched from the page's host when the level is chosen, and the browser
// calls RunFrame once per display frame. Start opens the loading screen as a plain start does. The
// page hears of each scene the game opens (Module.tavrineScene), after its first frame is drawn.

#include "app/GameScenes.h"
#include "engine/host/EngineHost.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

namespace Korvale::Engine
{
class SdlGlWindow;
class StderrLogSink;
class WebContentFetcher;
} // namespace Korvale::Engine

namespace Korvale::Tavrine::Common
{
class Services;
}

namespace Korvale::Tavrine::App
{

class WebLauncher
{
public:
    WebLauncher(std::filesystem::path contentDirectory, std::filesystem::path dataDirectory);
    ~WebLauncher();
    WebLauncher(const WebLauncher&) = delete;
    WebLauncher& operator=(const WebLauncher&) = delete;

    // False with the reason written to the console when the page cannot run the game (no WebGL2).
    bool Start();
    void RunFrame();

private:
    std::filesystem::path contentDirectory;
    std::filesystem::path dataDirectory;
    std::unique_ptr<Engine::StderrLogSink> log;
    // Outlives the host, whose packages it reports to until it stops their fetches.
    std::unique_ptr<Engine::WebContentFetcher> fetcher;
    std::unique_ptr<Engine::SdlGlWindow> window;
    std::unique_ptr<Engine::EngineHost> host;
    std::unique_ptr<Common::Services> services;
    std::optional<std::string> sceneFailure;
    std::uint64_t reportedSceneChanges = 0;
};

} // namespace Korvale::Tavrine::App
