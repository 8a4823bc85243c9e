/*
 * Plays one catalogue level in the real game scene, one frame per call, with scripted controls
 * added that follow the caller's miss rule. The constructor brings the scene up completely and
 * keeps a pointer to its game controller, through which the state, the failure message and the
 * current part are later read. RunFrame alone moves the game on and counts the frames from which
 * the played time is worked out.
 */
#include "bench/game/GameSceneHarness.h"

#include "app/GameScenes.h"
#include "common/Services.h"
#include "common/debug/DebugManager.h"
#include "engine/scene/Scene.h"
#include "game/controls/IGameControls.h"
#include "game/general/LoadedGame.h"
#include "game/level/LevelCatalogue.h"
#include "game/level/LevelProgressDescription.h"

#include <stdexcept>
#include <string>

namespace Korvale::Bench
{
namespace
{

using namespace Korvale::Tavrine;

} // namespace

GameSceneHarness::GameSceneHarness(std::string_view levelResource,
                                   Game::Scene::Autoplay::AutoplayControls::MissRule missRule,
                                   const std::filesystem::path& contentRoot)
    : levels(Game::Level::LevelCatalogue::CreateLevels())
    , engine(contentRoot)
{
    // Points into the levels member, not to a copy, and is handed to the game setup below, so that
    // list must stay unchanged while the game uses it.
    const Game::Level::LevelInfo* level = nullptr;
    for (const auto& candidate : levels)
    {
        if (candidate.ResourceName() == levelResource)
        {
            level = &candidate;
        }
    }
    if (level == nullptr)
    {
        throw std::invalid_argument("There is no catalogue level named '" + std::string(levelResource) +
                                    "'.");
    }
    Common::Services::Options serviceOptions;
    serviceOptions.developmentMode = true;
    services = std::make_unique<Common::Services>(engine.Context(), std::move(serviceOptions));
    Game::Scene::GameSceneBuilder::Options gameOptions;
    // The same diamonds in every run, so that runs compare.
    gameOptions.seed = 1;
    gameOptions.additionalControls =
        [missRule = std::move(missRule)](Game::Controls::IGameControlHandler& handler,
                                         const Game::Scene::Planet::PlanetController& planet,
                                         const Game::Scene::Game::ITutorialController* tutorial)
    {
        return std::make_unique<Game::Scene::Autoplay::AutoplayControls>(planet, handler, 0.0, missRule,
                                                                         tutorial);
    };
    App::RegisterGameScenes(engine.Scenes(), *services, gameOptions);
    services->GameCharacteristic().SetupGame(level, Game::General::GameDifficulty::Easy,
                                             Game::General::GameMode::Sustained);
    engine.Scenes().LoadSceneAsync(Game::Scene::GameSceneBuilder::SCENE_NAME);
    // Carries out the requested load now, without running a frame, so that the controller can be
    // looked up in the active scene right after.
    engine.Scenes().ApplyPendingChanges();
    controller = engine.Scenes().ActiveScene()->FindComponent<Game::Scene::Game::GameController>(true);
    // The other methods use this pointer unchecked, so a scene without a controller has to fail
    // here.
    if (controller == nullptr)
    {
        throw std::logic_error("The game scene has no game controller.");
    }
}

GameSceneHarness::~GameSceneHarness()
{
    // The scene goes before the services it works with.
    engine.Scenes().CloseActiveScene();
    // Released by hand while the engine, whose context they were built on, still exists.
    services.reset();
}

void GameSceneHarness::RunFrame()
{
    engine.RunFrame();
    ++frames;
}

double GameSceneHarness::PlayedSeconds() const
{
    // Game time, not wall-clock time: it depends only on the number of frames, however long each
    // took to compute.
    return static_cast<double>(frames) * Testing::HeadlessEngine::FRAME_TIME;
}

Tavrine::Game::Scene::Game::GameController::State GameSceneHarness::State() const
{
    return controller->GetState();
}

bool GameSceneHarness::Ended() const
{
    using GameState = Tavrine::Game::Scene::Game::GameController::State;
    const GameState state = State();
    // An error counts as an end too, so a caller waiting on the game stops and can then read
    // FailureMessage.
    return state == GameState::Win || state == GameState::Loss || state == GameState::Error;
}

const std::string& GameSceneHarness::FailureMessage() const
{
    return controller->FailureMessage();
}

// Nothing here switches the overlay off again, so later frames carry its cost. The profiler is
// reached through the services and must not be used after the harness is gone.
const Tavrine::Common::Debug::FrameProfiler& GameSceneHarness::MeasurePhases()
{
    Tavrine::Common::Debug::DebugManager& overlay = services->DebugManager();
    overlay.SetEnabled(true);
    overlay.SetActive(true);
    return overlay.Profiler();
}

const Tavrine::Game::Level::ActivePartDescription* GameSceneHarness::CurrentPart() const
{
    const auto* timeline = controller->PlayedGame().LevelProgressDescription();
    // Null when there is no timeline, so callers must check before reading the part.
    return timeline != nullptr ? timeline->CurrentPart() : nullptr;
}

} // namespace Korvale::Bench
