#pragma once

// The game in a browser page: the window is the page's canvas with a WebGL2 context, the saves are
// the folder the page keeps in IndexedDB, the content is the page's preloaded files with each level's
// own fetched from the page's host when the level is chosen, and the browser calls RunFrame once per
// display frame. Start opens the loading screen as a plain start does, or, when the page's address
// asks for a level, that level as soon as its content has come (for tests, as the desktop's --level).
// The page hears of each scene the game opens (Module.tavrineScene), after its first frame is drawn,
// and of the end of each level played (Module.tavrineLevelEnded), with its stars; a level stopped by
// an error ends with none, its failure written to the console.

#include "app/GameScenes.h"
#include "engine/host/EngineHost.h"
#include "engine/resources/ContentPackage.h"
#include "game/level/LevelInfo.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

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

namespace Korvale::Tavrine::Game::Scene::Game
{
class GameController;
}

namespace Korvale::Tavrine::App
{

class WebLauncher
{
public:
    struct Options
    {
        // The level opened at once ("pack/resource" or the resource name); empty: the plain start.
        std::string level;
        // The built-in player plays that level.
        bool autoplay = false;
    };

    WebLauncher(std::filesystem::path contentDirectory, std::filesystem::path dataDirectory, Options options);
    ~WebLauncher();
    WebLauncher(const WebLauncher&) = delete;
    WebLauncher& operator=(const WebLauncher&) = delete;

    // False with the reason written to the console when the page cannot run the game (no WebGL2).
    bool Start();
    void RunFrame();

private:
    // The open scene's game controller, looked for again only when another scene has opened.
    Game::Scene::Game::GameController* ActiveGameController();
    // The level the address asked for opens once its package is ready; if it cannot come, the menu.
    void OpenRequestedLevelOnceItsContentIsHere();
    void ReportLevelEnd();

    std::filesystem::path contentDirectory;
    std::filesystem::path dataDirectory;
    Options options;
    // The catalogue's entries stay where they are while the game refers to them.
    std::vector<Game::Level::LevelInfo> levels;
    std::unique_ptr<Engine::StderrLogSink> log;
    // Outlives the host, whose packages it reports to until it stops their fetches.
    std::unique_ptr<Engine::WebContentFetcher> fetcher;
    std::unique_ptr<Engine::SdlGlWindow> window;
    std::unique_ptr<Engine::EngineHost> host;
    std::unique_ptr<Common::Services> services;
    std::optional<std::string> sceneFailure;
    std::uint64_t reportedSceneChanges = 0;
    std::optional<std::uint64_t> searchedSceneChanges;
    Game::Scene::Game::GameController* gameController = nullptr;
    bool levelEndReported = false;
    std::shared_ptr<const Engine::ContentPackage> requestedLevelPackage;
};

} // namespace Korvale::Tavrine::App
