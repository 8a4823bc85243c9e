/*
 * Drives the menu from a single per-frame call, whose first run also performs the setup. Setup
 * connects the parts, then reads the chosen game left by the previous scene to pick the first
 * screen and to start either a level-end ad or the banner; after an ad, the banner follows when
 * the ad is closed. Work that has to wait runs as tasks on the owning object. These tasks and the
 * input handlers coordinate through the flags for an ad in progress and for a scene already left.
 * Starting a level fades the menu out, puts its banner away and only then loads the next scene.
 */
#include "menu/MenuController.h"

#include "common/Services.h"
#include "common/ads/AdsRegistry.h"
#include "common/debug/DebugManager.h"
#include "common/localization/LocalizationManager.h"
#include "common/persistency/IPersistencyManager.h"
#include "common/persistency/StorageNoticeText.h"
#include "common/persistency/model/GeneralPersistentInfo.h"
#include "common/persistency/model/LevelPersistentInfo.h"
#include "common/stats/IStatsCollector.h"
#include "engine/core/FrameClock.h"
#include "engine/input/Input.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/UiEventSystem.h"
#include "game/general/GameCharacteristic.h"
#include "game/level/ILevelRegistry.h"
#include "game/level/LevelInfo.h"
#include "library/ads/IAdsManager.h"
#include "library/ads/IBannerAdUnitWrapper.h"
#include "library/analytics/IAnalyticsTracker.h"
#include "library/scene/AppStateManager.h"
#include "library/scene/ui/ImageButtonController.h"
#include "library/utils/ExceptionUtils.h"
#include "menu/AdsResolveHelper.h"
#include "menu/MenuAppearanceManager.h"
#include "menu/MenuEnvironmentController.h"
#include "menu/MenuOverlayCanvasController.h"
#include "menu/PlayButtonController.h"
#include "menu/RootMenuController.h"
#include "menu/audio/IMenuAudioManager.h"
#include "menu/controls/TouchMenuControls.h"
#include "menu/levelselection/LevelDetailMenuController.h"
#include "menu/levelselection/LevelSelectionController.h"

namespace Korvale::Tavrine::Menu
{

using Library::Scene::UI::ImageButtonController;

using Game::General::GameMode;
using Game::Level::LevelInfo;
using Library::Utils::ExceptionUtils;

MenuController::MenuController(Settings controllerSettings, Wiring controllerWiring)
    : settings(controllerSettings)
    , wiring(controllerWiring)
{
    ExceptionUtils::AssertArgumentNotNull(wiring.rootMenuController, "rootMenuController");
    ExceptionUtils::AssertArgumentNotNull(wiring.levelSelectionControllerBasic,
                                          "levelSelectionControllerBasic");
    ExceptionUtils::AssertArgumentNotNull(wiring.overlayCanvas, "overlayCanvas");
    ExceptionUtils::AssertArgumentNotNull(wiring.environmentController, "environmentController");
    ExceptionUtils::AssertArgumentNotNull(wiring.audioManager, "audioManager");
    ExceptionUtils::AssertArgumentNotNull(wiring.adsResolveHelper, "adsResolveHelper");
    ExceptionUtils::AssertArgumentNotNull(wiring.appearanceManager, "appearanceManager");
    ExceptionUtils::AssertArgumentNotNull(wiring.uiEvents, "uiEvents");
    ExceptionUtils::AssertArgumentNotNull(wiring.services, "services");
    // This must follow the check of services, which the fallback dereferences. From here on
    // adsManager is set, and the ad tasks use it without testing it.
    if (wiring.adsManager == nullptr)
    {
        wiring.adsManager = &wiring.services->AdsManager();
    }
    // The local copy lets the callback below capture the event system itself rather than this
    // controller.
    Engine::UiEventSystem* uiEvents = wiring.uiEvents;
    menuControls = std::make_unique<Controls::TouchMenuControls>(
        this, settings.dragRelativeThreshold, uiEvents->Owner().OwningScene().Context().input,
        [uiEvents] { return uiEvents->WidgetHoldsFocus(); });
    // The capture must be weak: a shared one would keep the flag alive inside the handler, and the
    // expiry test could never fail. A copy of the handler that outlives the menu then does nothing
    // instead of using a destroyed controller.
    levelEndAdCloseHandler = [this, weak = std::weak_ptr<bool>(alive)]
    {
        if (!weak.expired())
        {
            HandleLevelEndAdClosed();
        }
    };
}

MenuController::~MenuController()
{
    // Zero means not subscribed. Start obtains both tokens, so a menu destroyed before its first
    // frame has nothing to undo.
    if (appPauseToken != 0)
    {
        wiring.services->AppStateManager().AppPauseChanged().Unsubscribe(appPauseToken);
    }
    if (storageProblemToken != 0)
    {
        wiring.services->PersistencyManager().StorageProblemAdded().Unsubscribe(storageProblemToken);
    }
    // This drops the only lasting shared reference, so the ad close handler does nothing from here
    // on, even if it is called while the banner is being destroyed.
    alive.reset();
    // The scene's other parts may be gone already; only the banner, which the ads service owns, is
    // put away here.
    sceneDestroyed = true;
    if (banner != nullptr)
    {
        banner->Destroy();
    }
}

void MenuController::PerformFrameUpdate()
{
    // The flag is set before Start runs, so setup is attempted once even if it throws. The rest of
    // the frame then follows in the same call.
    if (!started)
    {
        started = true;
        Start();
    }
    const Engine::EngineContext& context = Owner().OwningScene().Context();
    // Unscaled time keeps the reported frame length real when game time is slowed or stopped.
    wiring.services->StatsCollector().ReportFrame(context.clock.UnscaledDeltaTime());
    if (context.input.BackRequested())
    {
        HandleBackKey();
    }
    // The drag controls ask the event system whether a widget holds focus, so it has to process
    // this frame's touches first; otherwise they would act on the previous frame's answer.
    wiring.uiEvents->PerformUpdate();
    menuControls->Update();
    wiring.levelSelectionControllerBasic->PerformUpdate();
    wiring.overlayCanvas->PerformUpdate();
    wiring.audioManager->PerformUpdate();
    wiring.environmentController->PerformUpdate();
}

// The text is rebuilt from the full list of problems on each call, which is why the subscriber in
// Start can ignore the single problem it receives.
void MenuController::ShowStorageNotice()
{
    wiring.rootMenuController->ShowStorageNotice(Common::Persistency::StorageNoticeText::DescribeAll(
        wiring.services->PersistencyManager().StorageProblems(), wiring.services->LocalizationManager()));
}

void MenuController::Start()
{
    wiring.services->DebugManager().SetSceneMode(Common::Debug::DebugSceneMode::Menu);
    Library::Scene::AppStateManager& appState = wiring.services->AppStateManager();
    // Only the end of a pause needs work here. The handler captures the state manager and not the
    // menu.
    appPauseToken = appState.AppPauseChanged().Subscribe(
        [&appState](bool paused)
        {
            if (!paused)
            {
                appState.PerformFrameworkResume();
            }
        });

    wiring.audioManager->Initialize();
    wiring.overlayCanvas->Initialize(wiring.appearanceManager);
    wiring.overlayCanvas->Hide();
    wiring.rootMenuController->Initialize();
    // Problems recorded before the menu subscribed are shown by this direct call; later ones
    // arrive through the event below.
    ShowStorageNotice();
    storageProblemToken = wiring.services->PersistencyManager().StorageProblemAdded().Subscribe(
        [this](const Common::Persistency::StorageProblem&) { ShowStorageNotice(); });
    wiring.rootMenuController->Parts().playButton->Clicked().Subscribe([this] { HandlePlayButtonClick(); });
    wiring.rootMenuController->Parts().settingsButton->Clicked().Subscribe([this]
                                                                           { HandleSettingsButtonClick(); });
    wiring.levelSelectionControllerBasic->Initialize(this, wiring.audioManager, wiring.appearanceManager);
    wiring.levelSelectionControllerBasic->Parts().backButton->Clicked().Subscribe(
        [this] { HandleLevelSelectionBackButton(); });
    wiring.environmentController->Initialize(wiring.audioManager);
    // This comes after the other parts are initialized because it restyles at once: it calls
    // UpdateAppearance on this controller, which reaches the main menu and level selection, and
    // then updates the environment.
    wiring.appearanceManager->Initialize(this, wiring.environmentController,
                                         wiring.levelSelectionControllerBasic);

    const bool fromGame = ChosenGame().IsGameSet();
    // A game left paused (its pause menu) hands over a stopped world; the menu runs it again.
    if (fromGame && !appState.IsAppPaused())
    {
        // While the app itself is paused this step is skipped, and the pause handler subscribed
        // above resumes the framework when the pause ends.
        appState.PerformFrameworkResume();
    }
    if (fromGame)
    {
        SwitchToLevelSelection();
        // The level type is read before Clear, because the chosen game is where the level comes
        // from. Returning from a tutorial brings neither the review prompt nor an ad, just the
        // banner.
        const bool tutorial = ChosenGame().LevelInfo()->Type() == LevelInfo::LevelType::Tutorial;
        ChosenGame().Clear();
        if (!tutorial)
        {
            if (ShouldAskForReview())
            {
                auto& persistency = wiring.services->PersistencyManager();
                // The flag is set before the dialog opens, so ShouldAskForReview answers false
                // from then on, however the player leaves the dialog.
                persistency.GeneralInfo().SetAskedForReview(true);
                persistency.UpdateGeneralInfoAsync();
                wiring.levelSelectionControllerBasic->ShowRateDialog();
            }
            else if (LevelEndAdDue())
            {
                // The early return keeps the banner from being requested alongside the full-screen
                // ad; HandleLevelEndAdClosed starts it afterwards.
                Owner().StartTask(ShowLevelEndAd());
                return;
            }
        }
    }
    else
    {
        SwitchToRootMenu();
        wiring.audioManager->PlayRootMusic();
    }
    Owner().StartTask(ShowBanner());
}

// One press undoes one step, and the order of the tests decides which. Loading comes first, then a
// running ad, then level selection with its rate dialog, then the overlay. On the bare main menu a
// press opens the exit overlay, and the next press hides it.
void MenuController::HandleBackKey()
{
    auto& levelSelection = *wiring.levelSelectionControllerBasic;
    if (levelSelection.IsLoading())
    {
        // Only a level whose content could not come can be left from here.
        levelSelection.SelectedLevelDetail().HandleLoadingBackClick();
        return;
    }
    // The press is swallowed here; otherwise it would reach the branches below and switch screens
    // or hide the overlay while the ad is pending.
    if (levelEndAdInProgress)
    {
        return;
    }
    if (levelSelection.IsShown())
    {
        if (levelSelection.RateDialogShown())
        {
            levelSelection.HideRateDialog();
        }
        else
        {
            SwitchToRootMenu();
        }
    }
    else if (wiring.overlayCanvas->IsShown())
    {
        wiring.overlayCanvas->Hide();
    }
    else
    {
        wiring.overlayCanvas->ShowExit();
    }
}

void MenuController::StartLevel()
{
    // The fade starts now, while LoadNextScene waits for the duration the same environment
    // reports.
    wiring.environmentController->StartNotesFadeOut();
    Owner().StartTask(LoadNextScene());
}

void MenuController::UpdateAppearance()
{
    wiring.rootMenuController->UpdateAppearance(*wiring.appearanceManager);
    wiring.levelSelectionControllerBasic->UpdateAppearance();
}

// Every drag phase passes through here unchanged, not only the start.
void MenuController::HandleDragStart(Controls::DragPhase dragPhase, Engine::Vector2 screenCoords)
{
    wiring.levelSelectionControllerBasic->HandleDragUpdate(dragPhase, screenCoords);
}

void MenuController::HandlePlayButtonClick()
{
    if (ButtonsActive())
    {
        SwitchToLevelSelection();
    }
}

void MenuController::HandleSettingsButtonClick()
{
    if (ButtonsActive())
    {
        wiring.overlayCanvas->ShowSettings();
    }
}

void MenuController::HandleLevelSelectionBackButton()
{
    // ButtonsActive cannot serve here, since it is false while level selection is shown, which is
    // exactly when this button is used.
    if (!wiring.rootMenuController->IsShown() && !wiring.levelSelectionControllerBasic->IsLoading())
    {
        SwitchToRootMenu();
    }
}

Game::General::GameCharacteristic& MenuController::ChosenGame() const
{
    return wiring.services->GameCharacteristic();
}

std::string MenuController::ResolveNextSceneName() const
{
    const Engine::SceneManager& scenes = Owner().OwningScene().Context().scenes;
    // The tutorial's intro and the help screens are scenes of their own that not every build has
    // yet; without them the game itself is what the player gets.
    const auto available = [&scenes](const char* name)
    {
        return scenes.HasScene(name) ? name : GAME_SCENE_NAME;
    };
    const LevelInfo* level = ChosenGame().LevelInfo();
    // A tutorial is decided before the mode is looked at, so the help flags have no influence on
    // it. With no level set, the mode alone decides.
    if (level != nullptr && level->Type() == LevelInfo::LevelType::Tutorial)
    {
        return available(TUTORIAL_INTRO_SCENE_NAME);
    }
    const auto& general = wiring.services->PersistencyManager().GeneralInfo();
    // Each of the three modes with a help screen has its own shown flag. For example, Perfect with
    // its flag unset gives HelpScene if the build has it and GameScene if not; Sustained goes
    // straight to the game. The flags are only read here, not set.
    switch (ChosenGame().Mode())
    {
    case GameMode::NotSustained:
        return general.NonSustainedHelpShown() ? GAME_SCENE_NAME : available(HELP_SCENE_NAME);
    case GameMode::BlindNotSustained:
        return general.BlindNonSustainedHelpShown() ? GAME_SCENE_NAME : available(HELP_SCENE_NAME);
    case GameMode::Perfect:
        return general.PerfectHelpShown() ? GAME_SCENE_NAME : available(HELP_SCENE_NAME);
    case GameMode::Sustained:
        break;
    }
    return GAME_SCENE_NAME;
}

void MenuController::SwitchToLevelSelection()
{
    wiring.rootMenuController->Hide();
    wiring.levelSelectionControllerBasic->Show();
}

void MenuController::SwitchToRootMenu()
{
    wiring.rootMenuController->Show();
    wiring.levelSelectionControllerBasic->Hide();
}

// Counts the Normal levels that have at least one star, so other level types do not help reach the
// threshold of 4: three won levels give false, four give true. Once the player has been asked, the
// levels are not scanned at all.
bool MenuController::ShouldAskForReview() const
{
    auto& persistency = wiring.services->PersistencyManager();
    if (persistency.GeneralInfo().AskedForReview())
    {
        return false;
    }
    const Game::Level::ILevelRegistry& registry = wiring.services->LevelRegistry();
    int wonLevels = 0;
    for (int index = 0; index < registry.LevelsCount(); ++index)
    {
        const LevelInfo& info = registry.GetLevelInfo(index);
        if (info.Type() == LevelInfo::LevelType::Normal &&
            persistency.GetLevelInfo(info.Id()).StarsCount() > 0)
        {
            ++wonLevels;
        }
    }
    return wonLevels >= REVIEW_ASK_LEVEL_WIN_THRESHOLD;
}

bool MenuController::LevelEndAdDue() const
{
    const double now = Owner().OwningScene().Context().clock.GameTime();
    // The comparison is strict. With the default interval of 180 and the last ad at 100, the next
    // is not yet due at 280 (100 < 100 is false) but is at 281 (100 < 101).
    return wiring.services->LevelEndAd().lastShowTime < now - settings.minimalLevelEndInterstitialAdInterval;
}

void MenuController::SetLevelEndAdInProgress(bool value)
{
    levelEndAdInProgress = value;
    if (value)
    {
        wiring.overlayCanvas->ShowOverlay();
    }
    else
    {
        wiring.overlayCanvas->Hide();
    }
}

void MenuController::HandleLevelEndAdClosed()
{
    SetLevelEndAdInProgress(false);
    Owner().StartTask(ShowBanner());
}

// Safe to call twice, as the flag turns later calls away. Clearing the banner pointer keeps the
// destructor from destroying it a second time, and level selection is told only if Start has
// initialized it.
void MenuController::HandleSceneExit()
{
    if (sceneDestroyed)
    {
        return;
    }
    sceneDestroyed = true;
    if (banner != nullptr)
    {
        banner->Destroy();
        banner = nullptr;
    }
    if (started)
    {
        wiring.levelSelectionControllerBasic->HandleSceneExit();
    }
}

bool MenuController::ButtonsActive() const
{
    return !wiring.levelSelectionControllerBasic->IsShown() &&
           !wiring.levelSelectionControllerBasic->IsLoading() && !wiring.overlayCanvas->IsShown();
}

Engine::Task MenuController::ShowLevelEndAd()
{
    SetLevelEndAdInProgress(true);
    co_await Engine::WaitForSeconds{LEVEL_END_AD_DELAY};
    if (wiring.adsManager->ShowInterstitial(Common::Ads::AdsRegistry::LEVEL_END_INTERSTITIAL_UNIT_ID,
                                            levelEndAdCloseHandler))
    {
        // The time is stored only when the ad was accepted, so a failed request does not delay the
        // next attempt by a whole interval.
        wiring.services->LevelEndAd().lastShowTime =
            static_cast<float>(Owner().OwningScene().Context().clock.GameTime());
    }
    else
    {
        // With no ad shown, the handler is called directly; otherwise the overlay would stay up,
        // the back key would stay blocked and the banner would not be requested.
        levelEndAdCloseHandler();
    }
}

Engine::Task MenuController::ShowBanner()
{
    co_await Engine::EndOfFrame{};
    // The flag is tested again after each wait, because HandleSceneExit may have run meanwhile and
    // a banner added now would come after its cleanup.
    if (sceneDestroyed)
    {
        co_return;
    }
    using Library::Ads::BannerResult;
    const Engine::Vector2 size = wiring.adsResolveHelper->GetMaxAvailableBannerSize();
    // The call fills in the banner member, which is how HandleSceneExit and the destructor later
    // find what to destroy.
    BannerResult result = wiring.adsManager->ShowBanner(Common::Ads::AdsRegistry::MENU_TOP_BANNER_UNIT_ID,
                                                        Library::Ads::BannerPosition::Top, size, banner);
    // There is one retry, with the size measured before the wait. A second TryLater falls through
    // to the end and leaves this visit without a banner.
    if (result == BannerResult::TryLater)
    {
        co_await Engine::WaitForSeconds{BANNER_RETRY_DELAY};
        if (sceneDestroyed)
        {
            co_return;
        }
        result = wiring.adsManager->ShowBanner(Common::Ads::AdsRegistry::MENU_TOP_BANNER_UNIT_ID,
                                               Library::Ads::BannerPosition::Top, size, banner);
    }
    if (result == BannerResult::NotEnoughSpace)
    {
        wiring.services->AnalyticsTracker().ReportCustomEvent(ANALYTICS_BANNER_SPACE_NA_EVENT_NAME);
    }
    // The pointer is kept only for a banner that was really added, so cleanup does not act on
    // anything else.
    if (result != BannerResult::Added)
    {
        banner = nullptr;
    }
}

Engine::Task MenuController::LoadNextScene()
{
    const float fadeDuration = wiring.environmentController->FadeOutDuration();
    // Sound and picture use the same duration, so the mute and the fade end together.
    wiring.audioManager->StartGlobalMute(fadeDuration);
    co_await Engine::WaitForSeconds{fadeDuration};
    wiring.audioManager->StopGlobalMute();
    const std::string next = ResolveNextSceneName();
    // This runs before loading starts: it takes the banner down and sets the flag that makes a
    // ShowBanner task still waiting give up.
    HandleSceneExit();
    Engine::SceneManager& scenes = Owner().OwningScene().Context().scenes;
    const auto request = scenes.LoadSceneAsync(next);
    while (!request->IsDone())
    {
        co_await Engine::NextFrame{};
    }
}

} // namespace Korvale::Tavrine::Menu
