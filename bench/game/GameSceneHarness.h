#pragma once

// A shipped level's game scene on the headless engine, as `tavrine --headless --level` runs it: the
// null renderer, the offline audio device paced by the manual clock, the game's own HUD and menus,
// the application's services over a fresh data directory, and the tests' scripted player in the
// controls' slot. The level is the catalogue's, read from the build's content.

#include "engine/render/DrawList.h"
#include "engine/render/Renderer.h"
#include "game/level/LevelInfo.h"
#include "game/scene/autoplay/AutoplayControls.h"
#include "game/scene/game/GameController.h"
#include "support/HeadlessEngine.h"

#include <filesystem>
#include <memory>
#include <string_view>
#include <vector>

namespace Korvale::Tavrine::Common
{
class Services;
namespace Debug
{
class FrameProfiler;
}
} // namespace Korvale::Tavrine::Common

namespace Korvale::Tavrine::Game::Level
{
struct ActivePartDescription;
}

namespace Korvale::Bench
{

class GameSceneHarness
{
public:
    // Opens the game scene on the catalogue level with that resource name, in Sustained mode at the
    // easy difficulty, from the build's content or the one given; the scripted player lets the notes
    // the rule names go by.
    explicit GameSceneHarness(std::string_view levelResource,
                              Tavrine::Game::Scene::Autoplay::AutoplayControls::MissRule missRule = {},
                              const std::filesystem::path& contentRoot = TAVRINE_CONTENT_DIR);
    ~GameSceneHarness();
    GameSceneHarness(const GameSceneHarness&) = delete;
    GameSceneHarness& operator=(const GameSceneHarness&) = delete;

    void RunFrame();
    // The frame's draw list, which the headless renderer builds only when it is asked for.
    const Engine::DrawList& DrawList() { return engine.Host().Renderer().LastDrawList(); }
    long long Frames() const { return frames; }
    // Game time played so far, at the fixed frame time.
    double PlayedSeconds() const;
    Tavrine::Game::Scene::Game::GameController::State State() const;
    // True once the level was won or lost, or the game controller gave up with an error.
    bool Ended() const;
    // The error the game controller caught, when it is in its error state.
    const std::string& FailureMessage() const;
    // The part of the level's timeline playing now, or none before the planet has started.
    const Tavrine::Game::Level::ActivePartDescription* CurrentPart() const;
    // Shows the developer overlay, once the game has started, so that the game controller times each
    // phase of its frame; its profiler holds the last frame's phases.
    const Tavrine::Common::Debug::FrameProfiler& MeasurePhases();

private:
    std::vector<Tavrine::Game::Level::LevelInfo> levels;
    Testing::HeadlessEngine engine;
    std::unique_ptr<Tavrine::Common::Services> services;
    Tavrine::Game::Scene::Game::GameController* controller = nullptr;
    long long frames = 0;
};

} // namespace Korvale::Bench
