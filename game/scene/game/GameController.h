#pragma once

// The controller of the game scene. It starts a game (resolves, loads and checks the level, then
// initialises every part of the scene in a fixed order, the planet last), runs the frame in an order
// that depends on its state, reacts to the player's controls and the menus' buttons, to the system
// pausing and resuming the game, and to the level's end, and leaves the scene towards the menu or a
// restarted game. A failure that escapes its start-up or its frame update puts the game into Error
// with the error menu shown; nothing ever crashes the scene.

#include "common/debug/FrameProfiler.h"
#include "engine/core/Task.h"
#include "engine/input/Input.h"
#include "engine/scene/Component.h"
#include "engine/scene/Scene.h"
#include "game/controls/IGameControlHandler.h"
#include "game/controls/SharedActionHold.h"
#include "game/level/AudioVisualBaseConfig.h"
#include "game/scene/game/GameResult.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Korvale::Engine
{
class Material;
}

namespace Korvale::Library::Analytics
{
class IAnalyticsTracker;
}

namespace Korvale::Library::Scene::Audio
{
class AudioSpectrumProvider;
}

namespace Korvale::Library::Scene
{
class AppStateManager;
class WakeLockManager;
} // namespace Korvale::Library::Scene

namespace Korvale::Library::Logging
{
class ILogger;
}

namespace Korvale::Tavrine::Common::Persistency
{
class IPersistencyManager;
}

namespace Korvale::Tavrine::Common::Debug
{
class DebugManager;
}

namespace Korvale::Tavrine::Game::Controls
{
class IGameControls;
}

namespace Korvale::Tavrine::Game::Level
{
class ILevelRegistry;
}

namespace Korvale::Tavrine::Game::Scene::Audio
{
class GameAudioLoadManager;
class GameAudioManager;
} // namespace Korvale::Tavrine::Game::Scene::Audio

namespace Korvale::Tavrine::Game::Scene::Audio::Visual
{
class AudioVisualController;
}

namespace Korvale::Tavrine::Game::Scene::Camera
{
class CameraController;
}

namespace Korvale::Tavrine::Game::Scene::Environment
{
class EnvironmentController;
}

namespace Korvale::Tavrine::Game::Scene::Touch
{
class TouchEffectsController;
}

namespace Korvale::Tavrine::Game::Scene::Gizmo
{
class GizmoController;
}

namespace Korvale::Tavrine::Game::Scene::Planet
{
class PlanetController;
}

namespace Korvale::Tavrine::Game::General
{
class LoadedGame;
}

namespace Korvale::Tavrine::Game::Scene::Game
{

class IGameAnalyticsReporter;
class IGameResultEvaluator;
class IGameResultHandler;
class IGameScreens;
class IGameStatsHandler;
class ITutorialController;

class GameController final : public Engine::Component,
                             public Engine::IFrameUpdater,
                             public Controls::IGameControlHandler
{
public:
    enum class State
    {
        Starting = 0,
        Running = 1,
        Paused = 2,
        Countdown = 3,
        Win = 4,
        Loss = 5,
        Ending = 6,
        Error = 7,
        TutorialBreak = 8,
    };

    static constexpr const char* START_EXCEPTION_MESSAGE = "GameController Start unhandled exception.";
    static constexpr const char* UPDATE_EXCEPTION_MESSAGE = "GameController Update unhandled exception.";
    static constexpr const char* GAME_NOT_SET_MESSAGE = "Unable to load level - game not set.";
    static constexpr const char* MENU_SCENE_NAME = "MenuScene";
    static constexpr const char* GAME_SCENE_NAME = "GameScene";

    struct Settings
    {
        // Seconds the screen is kept awake after the player last touched it while the game runs.
        float wakeLockTimeout = 60.0F;
    };

    // Builds controls beside the touch, keyboard and gamepad ones (the launcher's autoplay player);
    // called once at start-up, before the planet is initialised. The tutorial is the scene's, none
    // when it has none; it holds breaks only in the tutorial level.
    using ControlsFactory = std::function<std::unique_ptr<Controls::IGameControls>(
        Controls::IGameControlHandler& handler, const Planet::PlanetController& planet,
        const ITutorialController* tutorial)>;
    // Adds the spectrum provider the level asks for to the visualizer's scene object.
    using SpectrumProviderFactory = std::function<Library::Scene::Audio::AudioSpectrumProvider&(
        Level::AudioVisualBaseConfig::SpectrumProvider provider)>;

    // The scene's references. The tutorial, the result handling, the analytics reporter and the
    // statistics are optional; the rest is required at start-up.
    struct Wiring
    {
        Planet::PlanetController* planet = nullptr;
        Gizmo::GizmoController* gizmoLeft = nullptr;
        Gizmo::GizmoController* gizmoRight = nullptr;
        Audio::GameAudioManager* audioManager = nullptr;
        Audio::GameAudioLoadManager* audioLoadManager = nullptr;
        IGameScreens* screens = nullptr;
        Camera::CameraController* cameraController = nullptr;
        Environment::EnvironmentController* environmentController = nullptr;
        // The visualizer around the planet and where its spectrum comes from; without them the level
        // plays with no visualizer.
        Audio::Visual::AudioVisualController* audioVisualController = nullptr;
        SpectrumProviderFactory spectrumProviderFactory;
        Touch::TouchEffectsController* touchEffectsController = nullptr;
        // The material the level's user-interface material is made from.
        std::shared_ptr<const Engine::Material> uiMaterial;
        const Level::ILevelRegistry* levelRegistry = nullptr;
        Common::Persistency::IPersistencyManager* persistencyManager = nullptr;
        Library::Logging::ILogger* logger = nullptr;
        Library::Analytics::IAnalyticsTracker* analyticsTracker = nullptr;
        ITutorialController* tutorialController = nullptr;
        // The application's pause switch and the screen's wake lock, both of the services object.
        Library::Scene::AppStateManager* appStateManager = nullptr;
        Library::Scene::WakeLockManager* wakeLockManager = nullptr;
        // The developer overlay of the services object; none: the scene has none.
        Common::Debug::DebugManager* debugManager = nullptr;
        // Whether a widget of the interface holds the input focus; touches then are not the game's.
        std::function<bool()> uiHoldsFocus;
        ControlsFactory additionalControls;
        // The game being played; it outlives the controller.
        General::LoadedGame* playedGame = nullptr;
    };

    GameController(Settings settings, Wiring wiring);
    ~GameController() override;

    // The scene's frame: start-up before the first frame it can run, system pause and resume from the
    // window's state, then the frame update.
    void PerformFrameUpdate() override;

    State GetState() const { return state; }
    const General::LoadedGame& PlayedGame() const { return *wiring.playedGame; }
    State PrevState() const { return prevState; }
    // The text of the failure that put the game into Error; empty otherwise.
    const std::string& FailureMessage() const { return failureMessage; }
    bool TutorialCanvasActive() const { return tutorialCanvasActive; }
    const std::vector<std::unique_ptr<Controls::IGameControls>>& GameControls() const { return gameControls; }

    // Checks the transition, runs its action and stores the new state; a disallowed pair fails with
    // "Unable to switch from state {0} to state {1}.". Only the switch to Error, allowed from any state,
    // may leave the state as it was.
    void SetState(State newState);
    static std::string_view StateName(State state);

    void OnApplicationPause(bool pauseStatus);
    // The application is paused by the system (the window lost its focus or was minimised).
    bool IsAppPaused() const { return appPaused; }

    bool HandleBack() override;
    void HandleActionLeftStart(double secondsBeforePoll) override;
    void HandleActionLeftEnd() override;
    void HandleActionRightStart(double secondsBeforePoll) override;
    void HandleActionRightEnd() override;
    void HandleActionMiddleStart() override;
    void HandleActionMiddleEnd() override;

    void HandleResumeClick();
    void HandleReturnToMenuClick();
    void HandleRestartClick();
    void HandlePauseClick();
    // Shows or hides the developer overlay, when it is switched on and the game is not paused by the
    // system.
    void HandleDebugStatsClick();
    void HandleLevelFinished(bool won);

private:
    void Start();
    void StartGuarded();
    void UpdateGuarded();
    void PerformUpdate();
    void PerformRunningUpdate();
    void PerformTutorialBreakUpdate();
    void PerformCommonTail();
    void UpdateControls(bool isRunning);
    void UpdateAudioVisual(bool isRunning);
    void ResolveGame();
    void StartStatistics();
    void InitializeScreens();
    void HandleFailure(const char* message, const std::exception& failure);
    void TrackSystemPause();

    // The allowed switches with their hooks, a table beside SetState.
    struct Transitions;

    void CommitNewState(State newState);
    void BeginRunning();
    void EndCountdown();
    void ResumeFromCountdown();
    void ResumeFromTutorialBreak();
    void ShowPauseMenuOverPlay();
    void PauseRunning();
    void PauseCountdown();
    void BeginCountdown();
    void FinishPlay(GameResult result);
    void EnterWin();
    void EnterLoss();
    void FinalizeAndEnterEnding();
    void EnterError();
    void EnterEnding();
    void ShowLoading();
    void LeaveTo(const char* sceneName);
    Engine::Task LoadScene(std::string sceneName);
    void HandleResumeCountdownFinished();
    void ShowTutorialCanvas(bool show);
    void SetStatisticsEnabled(bool enabled);
    void HandleResult(GameResult result);

    void FrameworkPause();
    void FrameworkResume();
    void AddWakeLock();
    void RemoveWakeLock();

    Settings settings;
    Wiring wiring;
    State state = State::Starting;
    State prevState = State::Starting;
    bool started = false;
    bool appPaused = false;
    bool tutorialCanvasActive = false;
    bool planetInitialized = false;
    bool cameraInitialized = false;
    bool audioInitialized = false;
    bool lastSystemPaused = false;
    long long lastBackFrame = -1;
    std::string failureMessage;
    // Every device reports through it, so a side is held while any device holds it.
    Controls::SharedActionHold actionHold{*this};
    std::vector<std::unique_ptr<Controls::IGameControls>> gameControls;
    std::shared_ptr<Engine::Material> levelUiMaterial;
    IGameResultHandler* gameResultHandler = nullptr;
    IGameResultEvaluator* gameResultEvaluator = nullptr;
    IGameAnalyticsReporter* gameAnalyticsReporter = nullptr;
    IGameStatsHandler* gameStatsHandler = nullptr;
    Library::Scene::Audio::AudioSpectrumProvider* audioSpectrumProvider = nullptr;
    // The overlay's profiler, or one that stays off when there is no overlay.
    Common::Debug::FrameProfiler idleProfiler;
    Common::Debug::FrameProfiler* profiler = &idleProfiler;
};

} // namespace Korvale::Tavrine::Game::Scene::Game
