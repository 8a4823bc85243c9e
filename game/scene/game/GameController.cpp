/*
 * Runs one game as a state machine driven once per frame. The first frame wires and starts
 * everything, and each frame then does the work of the current state, with an exception from
 * either leading to the Error state. Input, menu clicks, the application's pause and the planet's
 * finish signal all ask for a switch through SetState, which looks it up in one table, runs the
 * row's hook and only then stores the new state. The hooks keep menus, statistics, wake lock and
 * framework pause in step with the state, so a new state or switch needs its row and a matching
 * hook.
 */
#include "game/scene/game/GameController.h"

#include "common/debug/DebugManager.h"
#include "common/persistency/IPersistencyManager.h"
#include "common/persistency/model/LevelPersistentInfo.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/EngineSettings.h"
#include "engine/core/FrameClock.h"
#include "engine/core/LogSink.h"
#include "engine/render/Material.h"
#include "engine/resources/ResourceManager.h"
#include "engine/scene/SceneManager.h"
#include "game/controls/KeyboardGameControls.h"
#include "game/controls/TouchGameControls.h"
#include "game/controls/XBoxGameControls.h"
#include "game/general/LoadedGame.h"
#include "game/general/PlayerStats.h"
#include "game/level/ILevelRegistry.h"
#include "game/level/LevelDefinition.h"
#include "game/level/LevelInfo.h"
#include "game/level/LevelLoader.h"
#include "game/level/LevelSpecification.h"
#include "game/scene/audio/GameAudioLoadManager.h"
#include "game/scene/audio/GameAudioManager.h"
#include "game/scene/audio/visual/AudioVisualController.h"
#include "game/scene/camera/CameraController.h"
#include "game/scene/environment/EnvironmentController.h"
#include "game/scene/game/IGameAnalyticsReporter.h"
#include "game/scene/game/IGameResultEvaluator.h"
#include "game/scene/game/IGameResultHandler.h"
#include "game/scene/game/IGameScreens.h"
#include "game/scene/game/IGameStatsHandler.h"
#include "game/scene/game/ITutorialController.h"
#include "game/scene/gizmo/GizmoController.h"
#include "game/scene/planet/PlanetController.h"
#include "game/scene/touch/TouchEffectsController.h"
#include "library/analytics/IAnalyticsTracker.h"
#include "library/logging/ILogger.h"
#include "library/scene/AppStateManager.h"
#include "library/scene/WakeLockManager.h"
#include "library/scene/audio/AudioSpectrumProvider.h"
#include "library/utils/ExceptionUtils.h"
#include "library/utils/StateTransitions.h"

namespace Korvale::Tavrine::Game::Scene::Game
{
namespace
{

using Library::Utils::ExceptionUtils;
using Library::Utils::InvalidOperationException;

// The error menu's look when no level could be resolved: light text on a dark panel.
Level::LevelSpecification::AppearanceConfig DefaultAppearance()
{
    Level::LevelSpecification::AppearanceConfig appearance;
    const Engine::Color panel{0.10F, 0.11F, 0.18F, 0.94F};
    const Engine::Color light{0.94F, 0.95F, 1.0F, 1.0F};
    const Engine::Color accent{0.98F, 0.72F, 0.30F, 1.0F};
    appearance.panelColor = panel;
    appearance.panelHorizontalColor = panel;
    appearance.panelHorizontalShadowColor = {0.0F, 0.0F, 0.0F, 0.5F};
    appearance.foregroundUIColor = light;
    appearance.strokeUIColor = accent;
    appearance.shadowUIColor = {0.0F, 0.0F, 0.0F, 0.5F};
    appearance.disabledColor = {0.5F, 0.5F, 0.55F, 1.0F};
    appearance.textColor = light;
    appearance.rewardsColor = accent;
    appearance.prizesColor = accent;
    appearance.rewardRingColor = accent;
    appearance.rewardSparksColor = accent;
    appearance.rewardGlowColor = accent;
    appearance.menuBackColor = panel;
    appearance.menuBackGradientColor = panel;
    appearance.menuNoteColor = light;
    appearance.menuNoteStrokeColor = accent;
    appearance.rootForegroundUIColor = light;
    appearance.rootStrokeUIColor = accent;
    appearance.rootButtonColor = panel;
    appearance.titleForegroundUIColor = light;
    appearance.titleStrokeUIColor = accent;
    return appearance;
}

// None, and a value outside the enum, both leave the switch and end as the overlay's None.
Common::Debug::JudgedPress::Outcome OutcomeOf(Planet::JumpType verdict)
{
    switch (verdict)
    {
    case Planet::JumpType::Match:
        return Common::Debug::JudgedPress::Outcome::Match;
    case Planet::JumpType::Hop:
        return Common::Debug::JudgedPress::Outcome::Hop;
    case Planet::JumpType::None:
        break;
    }
    return Common::Debug::JudgedPress::Outcome::None;
}

// The handlers use this to drop a click or key that comes in the wrong state, before SetState is
// asked for a switch the table has no row for.
bool IsOneOf(GameController::State state, std::initializer_list<GameController::State> states)
{
    for (const GameController::State candidate : states)
    {
        if (state == candidate)
        {
            return true;
        }
    }
    return false;
}

} // namespace

GameController::GameController(Settings tuning, Wiring references)
    : settings(tuning)
    , wiring(std::move(references))
{
}

GameController::~GameController() = default;

std::string_view GameController::StateName(State value)
{
    switch (value)
    {
    case State::Starting:
        return "Starting";
    case State::Running:
        return "Running";
    case State::Paused:
        return "Paused";
    case State::Countdown:
        return "Countdown";
    case State::Win:
        return "Win";
    case State::Loss:
        return "Loss";
    case State::Ending:
        return "Ending";
    case State::Error:
        return "Error";
    case State::TutorialBreak:
        return "TutorialBreak";
    }
    return "Unknown";
}

// The first frame starts the game and goes straight on to its first update. The pause state read
// before the start is the baseline, so TrackSystemPause reacts only to changes after it.
void GameController::PerformFrameUpdate()
{
    if (!started)
    {
        started = true;
        lastSystemPaused = wiring.appStateManager->IsAppPaused();
        StartGuarded();
    }
    TrackSystemPause();
    UpdateGuarded();
}

void GameController::TrackSystemPause()
{
    // The application state has taken in this frame's window state before the scene's update.
    const bool systemPaused = wiring.appStateManager->IsAppPaused();
    // Acts on the change alone: readings of false, true, true, false give one pause and one
    // resume. The new value is stored before the call.
    if (systemPaused != lastSystemPaused)
    {
        lastSystemPaused = systemPaused;
        OnApplicationPause(systemPaused);
    }
}

void GameController::StartGuarded()
{
    // The table has no way from Error to Running, so a start from Error could not complete.
    if (state == State::Error)
    {
        return;
    }
    try
    {
        Start();
    }
    catch (const std::exception& failure)
    {
        HandleFailure(START_EXCEPTION_MESSAGE, failure);
    }
}

// Brings the game from Starting to Running. The order counts: the level is resolved before
// anything reads its definition, and the initialized flags are set right after the call they stand
// for, so EnterError and PerformCommonTail touch only what has been set up.
void GameController::Start()
{
    Engine::EngineContext& context = Owner().OwningScene().Context();
    // References not checked here, such as debugManager, logger or persistencyManager, may be null
    // and are tested where they are used.
    ExceptionUtils::AssertArgumentNotNull(wiring.playedGame, "playedGame");
    ExceptionUtils::AssertArgumentNotNull(wiring.planet, "planet");
    ExceptionUtils::AssertArgumentNotNull(wiring.gizmoLeft, "gizmoLeft");
    ExceptionUtils::AssertArgumentNotNull(wiring.gizmoRight, "gizmoRight");
    ExceptionUtils::AssertArgumentNotNull(wiring.audioManager, "audioManager");
    ExceptionUtils::AssertArgumentNotNull(wiring.audioLoadManager, "audioLoadManager");
    ExceptionUtils::AssertArgumentNotNull(wiring.screens, "screens");
    ExceptionUtils::AssertArgumentNotNull(wiring.cameraController, "cameraController");
    ExceptionUtils::AssertArgumentNotNull(wiring.environmentController, "environmentController");
    ExceptionUtils::AssertArgumentNotNull(wiring.touchEffectsController, "touchEffectsController");
    ExceptionUtils::AssertArgumentNotNull(wiring.uiMaterial, "uiMaterial");
    ExceptionUtils::AssertArgumentNotNull(wiring.levelRegistry, "levelRegistry");
    ExceptionUtils::AssertArgumentNotNull(wiring.appStateManager, "appStateManager");
    ExceptionUtils::AssertArgumentNotNull(wiring.wakeLockManager, "wakeLockManager");

    // Leaving from the pause menu goes to Ending without a framework resume, so a restarted game
    // can find the framework still paused and has to lift that here.
    if (!IsAppPaused())
    {
        FrameworkResume();
    }
    if (wiring.debugManager != nullptr)
    {
        wiring.debugManager->SetSceneMode(Common::Debug::DebugSceneMode::InGame);
        // Replaced only when there is a debug manager. The updates call the profiler without a
        // null test, so the pointer must be usable without one too.
        profiler = &wiring.debugManager->Profiler();
    }

    // Each kind of controls gets its own device from actionHold, so one action can be held on
    // several devices at once.
    gameControls.push_back(std::make_unique<Controls::TouchGameControls>(&actionHold.AddDevice(),
                                                                         context.input, wiring.uiHoldsFocus));
    gameControls.push_back(
        std::make_unique<Controls::KeyboardGameControls>(&actionHold.AddDevice(), context.input));
    gameControls.push_back(
        std::make_unique<Controls::XBoxGameControls>(&actionHold.AddDevice(), context.input));
    if (wiring.additionalControls)
    {
        gameControls.push_back(
            wiring.additionalControls(actionHold.AddDevice(), *wiring.planet, wiring.tutorialController));
    }

    ResolveGame();

    gameAnalyticsReporter = Owner().GetComponent<IGameAnalyticsReporter>();
    gameStatsHandler = Owner().GetComponent<IGameStatsHandler>();
    if (gameStatsHandler != nullptr)
    {
        gameStatsHandler->Initialize(gameAnalyticsReporter);
        gameStatsHandler->SetEnabled(true);
    }
    // Comes after ResolveGame, so a level that fails to load is not counted as started, and after
    // the reporter has been looked up, since it sends the start event.
    StartStatistics();

    wiring.audioManager->Initialize();
    audioInitialized = true;
    wiring.audioManager->Tick();
    wiring.audioLoadManager->Initialize(wiring.audioManager);

    const Level::LevelInfo& levelInfo = *wiring.playedGame->LevelInfo();
    const Level::LevelSpecification& specification =
        wiring.levelRegistry->GetLevelSpecification(wiring.levelRegistry->GetLevelIndex(&levelInfo));
    // Kept in a member because EnterError reuses it when the failure comes after this point.
    levelUiMaterial = specification.appearanceConfig.CreateUIMaterial(wiring.uiMaterial.get());
    wiring.screens->InitializeMenus(specification.appearanceConfig, levelUiMaterial);

    // True only on a tutorial level that has a controller. Later code tests this flag alone before
    // using the controller, so it must not become true without one.
    tutorialCanvasActive =
        levelInfo.Type() == Level::LevelInfo::LevelType::Tutorial && wiring.tutorialController != nullptr;
    // On other levels the controller is initialized all the same and then hidden;
    // ShowTutorialCanvas does nothing there, so it stays hidden.
    if (wiring.tutorialController != nullptr)
    {
        wiring.tutorialController->Initialize(specification.appearanceConfig, levelUiMaterial,
                                              tutorialCanvasActive);
        if (!tutorialCanvasActive)
        {
            wiring.tutorialController->Hide();
        }
        wiring.tutorialController->InitializeInitialTutorial();
    }

    wiring.screens->InitializeResumeCountdown([this] { HandleResumeCountdownFinished(); });
    wiring.screens->InitializeGameUI();

    gameResultHandler = Owner().GetComponent<IGameResultHandler>();
    gameResultEvaluator = Owner().GetComponent<IGameResultEvaluator>();
    wiring.cameraController->Initialize(wiring.planet);
    cameraInitialized = true;
    wiring.environmentController->Initialize(wiring.planet);
    // The spectrum provider is set only together with a visual controller, and UpdateAudioVisual
    // relies on that pairing.
    if (wiring.audioVisualController != nullptr)
    {
        ExceptionUtils::AssertArgumentNotNull(wiring.spectrumProviderFactory, "spectrumProviderFactory");
        const Level::AudioVisualBaseConfig& visual = *wiring.playedGame->LevelDefinition()->audioVisConfig;
        audioSpectrumProvider = &wiring.spectrumProviderFactory(visual.spectrumProvider);
        audioSpectrumProvider->Initialize(visual.freqBandsCount);
        wiring.audioVisualController->Initialize(wiring.planet);
    }
    wiring.touchEffectsController->Initialize(&gameControls, *wiring.playedGame);

    wiring.planet->Initialize(wiring.audioManager, wiring.audioLoadManager);
    planetInitialized = true;
    // The handler switches the state, so a planet that finishes during an update changes the state
    // in the middle of that frame.
    wiring.planet->Finished().Subscribe([this](bool won) { HandleLevelFinished(won); });
    // Subscribed only if debugging is enabled at the start; enabling it later records no presses
    // in this game. Seconds are turned into milliseconds, so 0.05 is recorded as 50.
    if (wiring.debugManager != nullptr && wiring.debugManager->IsEnabled())
    {
        wiring.planet->PressJudged().Subscribe(
            [overlay = wiring.debugManager](Level::StaffType side, float seconds, Planet::JumpType verdict) {
                overlay->RecordJudgedPress(
                    {side == Level::StaffType::Left, seconds * 1000.0F, OutcomeOf(verdict)});
            });
    }

    // The camera's transition is set up last, and the switch to Running then shows the game UI
    // through BeginRunning.
    wiring.cameraController->SetupInitialTransition();
    SetState(State::Running);
}

// Throws when no game is chosen or its level was left out of the catalogue; StartGuarded turns
// that into the error menu with the reason in the log.
void GameController::ResolveGame()
{
    // A game is chosen by the menu or the launcher; there is no level to fall back on here.
    if (!wiring.playedGame->IsGameSet())
    {
        throw InvalidOperationException(GAME_NOT_SET_MESSAGE);
    }
    // A level the catalogue left out has no record to play into: say why it is out.
    for (const auto& leftOut : wiring.levelRegistry->LeftOutLevels())
    {
        if (leftOut.level->Id() == wiring.playedGame->LevelInfo()->Id())
        {
            throw InvalidOperationException("The level '" + leftOut.level->ResourceName() +
                                            "' could not be loaded: " + leftOut.reason);
        }
    }
    auto level =
        Level::LevelLoader::LoadLevel(Owner().OwningScene().Context().resources,
                                      wiring.playedGame->LevelInfo(), wiring.playedGame->Difficulty());
    // Validated before it is handed over, so a level that fails here never becomes the loaded one.
    // After the move `level` is empty.
    level->Validate();
    wiring.playedGame->SetupLoaded(std::move(level));
}

// The count goes up before the report because the reporter reads it as the attempt: a stored 4
// goes out as attempt 5. Without records the event is still sent.
void GameController::StartStatistics()
{
    if (wiring.persistencyManager != nullptr && wiring.persistencyManager->Initialized())
    {
        const std::string& id = wiring.playedGame->LevelInfo()->Id();
        wiring.persistencyManager->GetLevelInfo(id).IncrementStartedSafe();
        wiring.persistencyManager->UpdateLevelInfoAsync(id);
    }
    if (gameAnalyticsReporter != nullptr)
    {
        gameAnalyticsReporter->ReportLevelStart();
    }
}

// The engine's log gets the failure in any case, the logger and the tracker only when present.
// Reporting comes before the switch to Error, so the cause is on record whatever the error menu
// does.
void GameController::HandleFailure(const char* message, const std::exception& failure)
{
    // Copied, since the exception is gone once the catch block that called this ends.
    failureMessage = failure.what();
    Owner().OwningScene().Context().log.Write(Engine::LogLevel::Error,
                                              std::string(message) + " " + failureMessage);
    if (wiring.logger != nullptr)
    {
        wiring.logger->LogException(message, failure);
    }
    if (wiring.analyticsTracker != nullptr)
    {
        wiring.analyticsTracker->ReportException(failure);
    }
    SetState(State::Error);
}

void GameController::UpdateGuarded()
{
    // An update that failed once is not tried again, so the same failure is not reported each
    // frame.
    if (state == State::Error)
    {
        return;
    }
    try
    {
        profiler->Begin();
        PerformUpdate();
        profiler->End();
    }
    catch (const std::exception& failure)
    {
        HandleFailure(UPDATE_EXCEPTION_MESSAGE, failure);
    }
}

// Starting, Paused, Countdown, Win and Loss share the default: the controls are polled as not
// running and the scene is kept up without advancing play.
void GameController::PerformUpdate()
{
    switch (state)
    {
    case State::Running:
        PerformRunningUpdate();
        return;
    // EnterEnding has cleared the loaded game, so nothing that reads it may run while the next
    // scene loads.
    case State::Ending:
    case State::Error:
        return;
    case State::TutorialBreak:
        PerformTutorialBreakUpdate();
        return;
    default:
        UpdateControls(false);
        PerformCommonTail();
        return;
    }
}

// A fixed sequence: the planet updates before the controls and again after them, and placement
// follows the camera. A switch to Paused or Win on the way does not cut the frame short; the
// remaining steps still run as running.
void GameController::PerformRunningUpdate()
{
    const Engine::IFrameClock& clock = Owner().OwningScene().Context().clock;
    wiring.audioManager->Tick();
    // A mark names the step just before it, so a new step needs its own mark after it, or its time
    // counts toward the next one.
    profiler->Mark("audio");
    wiring.playedGame->PlayerStats().PerformTimedUpdate(clock.DeltaTime());
    profiler->Mark("energy");
    wiring.planet->PerformUpdate();
    profiler->Mark("planet");
    UpdateControls(true);
    profiler->Mark("controls");
    wiring.planet->PerformPostUpdate();
    profiler->Mark("planet post");
    // The state is tested last, so the tutorial still gets its update when an earlier step has
    // left Running. Without the test a game just paused or won would be asked to go to the
    // tutorial break.
    if (tutorialCanvasActive && wiring.tutorialController->PerformUpdate() && state == State::Running)
    {
        SetState(State::TutorialBreak);
    }
    profiler->Mark("tutorial");
    wiring.gizmoLeft->PerformUpdate();
    wiring.gizmoRight->PerformUpdate();
    profiler->Mark("gizmos");
    if (audioSpectrumProvider != nullptr)
    {
        audioSpectrumProvider->PerformUpdate();
    }
    profiler->Mark("spectrum");
    wiring.cameraController->PerformUpdate(true);
    profiler->Mark("camera");
    wiring.planet->PerformPostCameraUpdate();
    profiler->Mark("placement");
    wiring.environmentController->PerformUpdate(true);
    profiler->Mark("environment");
    wiring.screens->UpdateGameUI(true);
    profiler->Mark("hud");
    UpdateAudioVisual(true);
    profiler->Mark("visualizer");
    if (gameStatsHandler != nullptr)
    {
        gameStatsHandler->PerformUpdate();
    }
    profiler->Mark("statistics");
}

// The controls run as in play because the press the tutorial waits for is what ends the break. If
// it did, the planet gets its post update in the same frame.
void GameController::PerformTutorialBreakUpdate()
{
    UpdateControls(true);
    if (state == State::Running)
    {
        wiring.planet->PerformPostUpdate();
    }
    wiring.tutorialController->PerformUpdate();
    // The controls may have switched to Running or Paused already, so the state is read again.
    // This is the way out of a break that ends without a press.
    if (state == State::TutorialBreak && wiring.tutorialController->ShouldFinishPause())
    {
        SetState(State::Running);
    }
    PerformCommonTail();
}

// Work for the states in which play stands still: the camera's default position, placement,
// scenery and UI stay up to date.
void GameController::PerformCommonTail()
{
    if (cameraInitialized && wiring.cameraController->ShouldRecalculateDefaultCameraPos())
    {
        wiring.cameraController->RecalculateDefaultCameraPos();
    }
    if (planetInitialized)
    {
        wiring.planet->PerformPostCameraUpdate();
        // Behind the finish screens the scenery goes on with the music.
        wiring.environmentController->PerformUpdate(state == State::Win || state == State::Loss);
        wiring.screens->UpdateGameUI(false);
        UpdateAudioVisual(false);
    }
    // Last, because the end of the countdown calls HandleResumeCountdownFinished, which switches
    // the state.
    if (state == State::Countdown)
    {
        wiring.screens->UpdateResumeCountdown();
    }
}

void GameController::UpdateAudioVisual(bool isRunning)
{
    // The provider exists only if Start found a visual controller, so this one test covers both
    // pointers.
    if (audioSpectrumProvider != nullptr)
    {
        wiring.audioVisualController->PerformUpdate(isRunning);
    }
}

void GameController::UpdateControls(bool isRunning)
{
    for (const auto& controls : gameControls)
    {
        controls->Update(isRunning);
    }
}

// Every switch the game allows, with what it does on the way. Error is reachable from any state, from
// Error too, which shows the error menu again without touching the previous state.
struct GameController::Transitions
{
    using S = State;
    using Row = Library::Utils::StateTransition<State, void (GameController::*)()>;

    // Each row gives the state left, the state entered and the hook between them. Win and Loss can
    // go to Paused without showing the pause menu, and Paused leads back to them when the
    // application returns; play is resumed only by way of Countdown, or from a tutorial break.
    static constexpr Row ROWS[] = {
        {S::Starting, S::Running, &GameController::BeginRunning},
        {S::Countdown, S::Running, &GameController::ResumeFromCountdown},
        {S::TutorialBreak, S::Running, &GameController::ResumeFromTutorialBreak},
        {S::Running, S::Paused, &GameController::PauseRunning},
        // The tutorial break has paused the framework already.
        {S::TutorialBreak, S::Paused, &GameController::ShowPauseMenuOverPlay},
        {S::Countdown, S::Paused, &GameController::PauseCountdown},
        {S::Win, S::Paused, &GameController::FrameworkPause},
        {S::Loss, S::Paused, &GameController::FrameworkPause},
        {S::Paused, S::Countdown, &GameController::BeginCountdown},
        {S::Running, S::Win, &GameController::EnterWin},
        {S::Running, S::Loss, &GameController::EnterLoss},
        {S::Paused, S::Win, &GameController::FrameworkResume},
        {S::Paused, S::Loss, &GameController::FrameworkResume},
        {S::Paused, S::Ending, &GameController::FinalizeAndEnterEnding},
        {S::Win, S::Ending, &GameController::EnterEnding},
        {S::Loss, S::Ending, &GameController::EnterEnding},
        {S::Error, S::Ending, &GameController::EnterEnding},
        {S::Running, S::TutorialBreak, &GameController::FrameworkPause},
        {S::Countdown, S::TutorialBreak, &GameController::EndCountdown},
        {S::Starting, S::Error, &GameController::EnterError},
        {S::Running, S::Error, &GameController::EnterError},
        {S::Paused, S::Error, &GameController::EnterError},
        {S::Countdown, S::Error, &GameController::EnterError},
        {S::Win, S::Error, &GameController::EnterError},
        {S::Loss, S::Error, &GameController::EnterError},
        {S::Ending, S::Error, &GameController::EnterError},
        {S::Error, S::Error, &GameController::EnterError},
        {S::TutorialBreak, S::Error, &GameController::EnterError},
    };
};

// While the hook runs, `state` and `prevState` still hold their old values, so ShowLoading-style
// checks inside a hook see the state being left. A hook that throws leaves the state unchanged.
void GameController::SetState(State newState)
{
    const auto hook = Library::Utils::StateTransitions::Find(Transitions::ROWS, state, newState, &StateName);
    if (hook != nullptr)
    {
        (this->*hook)();
    }
    CommitNewState(newState);
}

// Staying in the same state keeps `prevState`, so Error to Error loses nothing. After Win to
// Paused, `prevState` is Win, which is what OnApplicationPause uses to find its way back.
void GameController::CommitNewState(State newState)
{
    if (newState != state)
    {
        prevState = state;
        state = newState;
    }
}

// Used only from Starting. Start has dealt with the framework pause by then, so no resume is
// needed here.
void GameController::BeginRunning()
{
    wiring.screens->HideGameMenu();
    wiring.screens->HideResumeCountdown();
    wiring.screens->HideFinishMenu();
    wiring.screens->HideErrorMenu();
    wiring.screens->ShowGameUI();
    ShowTutorialCanvas(true);
    AddWakeLock();
}

// Turns statistics and wake lock back on after ShowPauseMenuOverPlay turned them off. On the way
// to a tutorial break it runs alone, since the framework has to stay paused there.
void GameController::EndCountdown()
{
    wiring.screens->HideResumeCountdown();
    SetStatisticsEnabled(true);
    AddWakeLock();
}

void GameController::ResumeFromCountdown()
{
    EndCountdown();
    FrameworkResume();
}

// Unpausing the tutorial belongs to this way only: a countdown that ends while the tutorial is
// paused goes back to the break instead of to Running.
void GameController::ResumeFromTutorialBreak()
{
    FrameworkResume();
    wiring.tutorialController->Unpause();
}

void GameController::ShowPauseMenuOverPlay()
{
    wiring.screens->ShowGameMenu();
    wiring.screens->HideGameUI();
    ShowTutorialCanvas(false);
    SetStatisticsEnabled(false);
    RemoveWakeLock();
}

// The framework pause is kept apart from the menu so that a tutorial break, paused already, can
// use the menu part alone.
void GameController::PauseRunning()
{
    ShowPauseMenuOverPlay();
    FrameworkPause();
}

// The framework stays paused through the countdown, and statistics and wake lock are still off
// from the pause before it, so only the screens change.
void GameController::PauseCountdown()
{
    wiring.screens->ShowGameMenu();
    wiring.screens->HideGameUI();
    wiring.screens->HideResumeCountdown();
    ShowTutorialCanvas(false);
}

// Shows the game UI again but does not resume the framework; ResumeFromCountdown does that when
// the count is over.
void GameController::BeginCountdown()
{
    wiring.screens->ShowGameUI();
    ShowTutorialCanvas(true);
    wiring.screens->ShowResumeCountdown();
    wiring.screens->HideGameMenu();
}

// The planet is finalized first. A loss stops the music, while a win lets it play on behind the
// finish screen. The framework is not paused here, which is why Win and Loss pause it themselves
// when the application does.
void GameController::FinishPlay(GameResult result)
{
    wiring.planet->SetFinalized();
    if (result == GameResult::Loss)
    {
        wiring.audioManager->StopPlayback();
        wiring.screens->ShowLoss();
    }
    else
    {
        wiring.screens->ShowWin();
    }
    wiring.screens->HideGameUI();
    ShowTutorialCanvas(false);
    HandleResult(result);
    SetStatisticsEnabled(false);
    RemoveWakeLock();
}

void GameController::EnterWin()
{
    FinishPlay(GameResult::Win);
}

void GameController::EnterLoss()
{
    FinishPlay(GameResult::Loss);
}

// A game left from the pause menu has not gone through FinishPlay or EnterError, so its planet is
// finalized here; the other ways to Ending have done it before.
void GameController::FinalizeAndEnterEnding()
{
    wiring.planet->SetFinalized();
    EnterEnding();
}

void GameController::EnterError()
{
    // Whatever fails here, the game ends up in Error: a failing error menu must not leave the game
    // in a state whose every frame fails again.
    try
    {
        RemoveWakeLock();
        if (wiring.planet != nullptr)
        {
            wiring.planet->SetFinalized();
        }
        if (audioInitialized)
        {
            wiring.audioManager->StopPlayback();
        }
        // Without screens there is nothing to show. The return ends only the hook, and SetState
        // still stores Error.
        if (wiring.screens == nullptr)
        {
            return;
        }
        // Set up once: a later failure only shows the menu again. The look starts from the default
        // and is replaced by the level's own when the registry is ready and knows the level, so an
        // index below 0 keeps the default.
        if (!wiring.screens->ErrorMenuInitialized())
        {
            Level::LevelSpecification::AppearanceConfig appearance = DefaultAppearance();
            const Level::LevelInfo* levelInfo = wiring.playedGame->LevelInfo();
            if (levelInfo != nullptr && wiring.levelRegistry != nullptr &&
                wiring.levelRegistry->Initialized())
            {
                const int index = wiring.levelRegistry->GetLevelIndex(levelInfo);
                if (index >= 0)
                {
                    appearance = wiring.levelRegistry->GetLevelSpecification(index).appearanceConfig;
                }
            }
            // The level's material exists if Start got as far as the menus; for an earlier failure
            // one is made from the look chosen above.
            std::shared_ptr<Engine::Material> material =
                levelUiMaterial != nullptr ? levelUiMaterial
                                           : appearance.CreateUIMaterial(wiring.uiMaterial.get());
            wiring.screens->InitializeErrorMenu(appearance, std::move(material));
        }
        wiring.screens->ShowErrorMenu();
    }
    catch (const std::exception& failure)
    {
        Owner().OwningScene().Context().log.Write(
            Engine::LogLevel::Error, std::string("Unable to show the error menu: ") + failure.what());
    }
}

// The handler is called before the loaded game is cleared. Both handler and reporter must be there
// for the cancel to be passed on.
void GameController::EnterEnding()
{
    if (gameResultHandler != nullptr && gameAnalyticsReporter != nullptr)
    {
        gameResultHandler->Handle(GameResult::Cancel, gameAnalyticsReporter);
    }
    wiring.playedGame->ClearLoaded();
}

void GameController::HandleResult(GameResult result)
{
    if (gameResultHandler != nullptr)
    {
        gameResultHandler->Handle(result, gameAnalyticsReporter);
    }
}

// Finish screens come back by themselves when the application returns, while a game in play stays
// in the pause menu until the player resumes it.
void GameController::OnApplicationPause(bool pauseStatus)
{
    appPaused = pauseStatus;
    if (pauseStatus)
    {
        // Starting needs no entry here: TrackSystemPause runs after StartGuarded, which leaves the
        // game in Running or Error.
        if (!IsOneOf(state, {State::Paused, State::Ending, State::Error}))
        {
            SetState(State::Paused);
        }
    }
    else if (state == State::Paused && prevState == State::Loss)
    {
        SetState(State::Loss);
    }
    else if (state == State::Paused && prevState == State::Win)
    {
        SetState(State::Win);
    }
}

// Steps one level back: play goes to the pause menu, the pause menu to the countdown, a finish
// screen to the menu scene. Returns false in the other states and while the application is paused,
// and then does not mark the frame as used.
bool GameController::HandleBack()
{
    // Every kind of controls sees the same back request; only the first of them in a frame acts.
    const long long frame = Owner().OwningScene().Context().clock.FrameCount();
    // Without this, two controls reporting the same back press would take Running to Paused and at
    // once on to Countdown. The repeat counts as handled.
    if (frame == lastBackFrame)
    {
        return true;
    }
    bool handled = false;
    if (IsOneOf(state, {State::Running, State::Countdown, State::TutorialBreak}))
    {
        SetState(State::Paused);
        handled = true;
    }
    else if (IsOneOf(state, {State::Win, State::Loss}))
    {
        LeaveTo(MENU_SCENE_NAME);
        handled = true;
    }
    else if (state == State::Paused && !IsAppPaused())
    {
        SetState(State::Countdown);
        handled = true;
    }
    if (handled)
    {
        lastBackFrame = frame;
    }
    return handled;
}

void GameController::HandlePauseClick()
{
    if (IsOneOf(state, {State::Running, State::Countdown, State::TutorialBreak}))
    {
        SetState(State::Paused);
    }
}

void GameController::HandleDebugStatsClick()
{
    if (!IsAppPaused() && wiring.debugManager != nullptr && wiring.debugManager->IsEnabled())
    {
        wiring.debugManager->SetActive(!wiring.debugManager->Active());
    }
}

void GameController::HandleResumeClick()
{
    if (state == State::Paused && !IsAppPaused())
    {
        SetState(State::Countdown);
    }
}

void GameController::HandleReturnToMenuClick()
{
    if (!IsAppPaused() && IsOneOf(state, {State::Paused, State::Win, State::Loss, State::Error}))
    {
        LeaveTo(MENU_SCENE_NAME);
    }
}

void GameController::HandleRestartClick()
{
    if (!IsAppPaused() && IsOneOf(state, {State::Paused, State::Win, State::Loss, State::Error}))
    {
        LeaveTo(GAME_SCENE_NAME);
    }
}

// The order matters: ShowLoading picks the menu by the state being left, so it must come before
// the switch. Once in Ending, further clicks are dropped by the handlers' state checks, so only
// one load is started.
void GameController::LeaveTo(const char* sceneName)
{
    ShowLoading();
    SetState(State::Ending);
    Owner().StartTask(LoadScene(sceneName));
}

void GameController::ShowLoading()
{
    if (IsOneOf(state, {State::Win, State::Loss}))
    {
        wiring.screens->SwitchFinishMenuToLoading();
    }
    else if (state == State::Error)
    {
        wiring.screens->SwitchErrorMenuToLoading();
    }
    else
    {
        wiring.screens->SwitchGameMenuToLoading();
    }
}

// The name is taken by value because the coroutine goes on over several frames and needs its own
// copy.
Engine::Task GameController::LoadScene(std::string sceneName)
{
    Engine::SceneManager& scenes = Owner().OwningScene().Context().scenes;
    if (!scenes.HasScene(sceneName))
    {
        // Without that scene (the menu is not part of every build) the game simply ends.
        Owner().OwningScene().Context().settings.Quit();
        co_return;
    }
    const auto request = scenes.LoadSceneAsync(sceneName);
    // Checked once per frame, so the loading menu stays alive while the scene loads.
    while (!request->IsDone())
    {
        co_await Engine::NextFrame{};
    }
}

// In a tutorial break the press counts only if the tutorial waits on a left note, and it then also
// ends the break. In play it is passed to the planet together with how long before the poll it
// happened.
void GameController::HandleActionLeftStart(double secondsBeforePoll)
{
    if (state == State::TutorialBreak)
    {
        const ITutorialController& tutorial = *wiring.tutorialController;
        if ((tutorial.IsPausedOnNote() || tutorial.IsPausedOnLongNote()) && tutorial.IsPausedOnLeftNote())
        {
            wiring.gizmoLeft->SetActionInProgress(true);
            // Play stood still during the break, so the press is not dated back and 0.0 is passed.
            wiring.planet->StartActionLeft(0.0);
            SetState(State::Running);
            AddWakeLock();
        }
        return;
    }
    if (state != State::Running)
    {
        return;
    }
    // While the tutorial holds back matching of left notes a press is dropped, except on the note
    // it last paused on.
    if (tutorialCanvasActive && wiring.tutorialController->IsLeftNoteMatchingSuspended() &&
        !wiring.tutorialController->CheckIfStillOnLastPausedLeftNote())
    {
        return;
    }
    wiring.gizmoLeft->SetActionInProgress(true);
    wiring.planet->StartActionLeft(secondsBeforePoll);
    // Each accepted press asks for the wake lock anew with the full timeout, so the lock follows
    // the player's activity.
    AddWakeLock();
}

// The mirror of HandleActionLeftStart; a change to one side belongs in the other too.
void GameController::HandleActionRightStart(double secondsBeforePoll)
{
    if (state == State::TutorialBreak)
    {
        const ITutorialController& tutorial = *wiring.tutorialController;
        // A pause on a note that is not a left one is taken as waiting for the right side, so the
        // note tests must come first: a pause on a gem must not pass.
        if ((tutorial.IsPausedOnNote() || tutorial.IsPausedOnLongNote()) && !tutorial.IsPausedOnLeftNote())
        {
            wiring.gizmoRight->SetActionInProgress(true);
            wiring.planet->StartActionRight(0.0);
            SetState(State::Running);
            AddWakeLock();
        }
        return;
    }
    if (state != State::Running)
    {
        return;
    }
    if (tutorialCanvasActive && wiring.tutorialController->IsRightNoteMatchingSuspended() &&
        !wiring.tutorialController->CheckIfStillOnLastPausedRightNote())
    {
        return;
    }
    wiring.gizmoRight->SetActionInProgress(true);
    wiring.planet->StartActionRight(secondsBeforePoll);
    AddWakeLock();
}

// Only the gizmo hears of the release; the planet is not told from here.
void GameController::HandleActionLeftEnd()
{
    if (state == State::Running)
    {
        wiring.gizmoLeft->SetActionInProgress(false);
    }
}

void GameController::HandleActionRightEnd()
{
    if (state == State::Running)
    {
        wiring.gizmoRight->SetActionInProgress(false);
    }
}

// Collects on the press itself and takes no time offset, unlike the side actions. In a break it
// counts only when the tutorial waits on a gem.
void GameController::HandleActionMiddleStart()
{
    if (state == State::TutorialBreak)
    {
        if (wiring.tutorialController->IsPausedOnGem())
        {
            wiring.planet->HandleDiamondCollection();
            SetState(State::Running);
            AddWakeLock();
        }
        return;
    }
    if (state != State::Running)
    {
        return;
    }
    if (tutorialCanvasActive && wiring.tutorialController->IsGemCollectingSuspended())
    {
        return;
    }
    wiring.planet->HandleDiamondCollection();
    AddWakeLock();
}

// Empty because the press has already done the collecting.
void GameController::HandleActionMiddleEnd() {}

// A game paused during a tutorial break returns to that break after the countdown, not to play,
// and the framework stays paused for it.
void GameController::HandleResumeCountdownFinished()
{
    if (tutorialCanvasActive && wiring.tutorialController->IsPaused())
    {
        SetState(State::TutorialBreak);
    }
    else
    {
        SetState(State::Running);
    }
}

// The evaluation runs before the switch, because EnterWin shows the win screen and passes the
// result on. The table enters Win and Loss only from Running or Paused, so the planet must finish
// while one of these holds.
void GameController::HandleLevelFinished(bool won)
{
    if (won)
    {
        if (gameResultEvaluator != nullptr)
        {
            gameResultEvaluator->Evaluate();
        }
        SetState(State::Win);
    }
    else
    {
        SetState(State::Loss);
    }
}

void GameController::ShowTutorialCanvas(bool show)
{
    if (!tutorialCanvasActive)
    {
        return;
    }
    if (show)
    {
        wiring.tutorialController->Show();
    }
    else
    {
        wiring.tutorialController->Hide();
    }
}

void GameController::SetStatisticsEnabled(bool enabled)
{
    if (gameStatsHandler != nullptr)
    {
        gameStatsHandler->SetEnabled(enabled);
    }
}

void GameController::FrameworkPause()
{
    wiring.appStateManager->PerformFrameworkPause();
}

void GameController::FrameworkResume()
{
    wiring.appStateManager->PerformFrameworkResume();
}

void GameController::AddWakeLock()
{
    wiring.wakeLockManager->AddWakeLock(settings.wakeLockTimeout);
}

void GameController::RemoveWakeLock()
{
    wiring.wakeLockManager->RemoveWakeLock();
}

} // namespace Korvale::Tavrine::Game::Scene::Game
