#pragma once

// Runs the menu scene ("MenuScene"): sets up its screens when the scene starts, decides what to show
// first (the main menu, or level selection after a game, perhaps with the review prompt or a
// full-screen ad), shows the banner ad, routes the back key, runs the menu's parts once per frame in
// a fixed order, and loads the next scene when a level is started.

#include "engine/core/Task.h"
#include "engine/core/Vector.h"
#include "engine/scene/Component.h"
#include "engine/scene/Scene.h"
#include "library/utils/Event.h"
#include "menu/controls/IMenuDragControlHandler.h"

#include <functional>
#include <memory>
#include <string>

namespace Korvale::Engine
{
class UiEventSystem;
}

namespace Korvale::Library::Ads
{
class IAdsManager;
class IBannerAdUnitWrapper;
} // namespace Korvale::Library::Ads

namespace Korvale::Tavrine::Common
{
class Services;
}

namespace Korvale::Tavrine::Common::Persistency
{
struct StorageProblem;
}

namespace Korvale::Tavrine::Menu::Audio
{
class IMenuAudioManager;
}

namespace Korvale::Tavrine::Menu::Controls
{
class IMenuDragControls;
}

namespace Korvale::Tavrine::Menu::LevelSelection
{
class LevelSelectionController;
}

namespace Korvale::Tavrine::Game::General
{
class GameCharacteristic;
}

namespace Korvale::Tavrine::Menu
{

class AdsResolveHelper;
class MenuAppearanceManager;
class MenuEnvironmentController;
class MenuOverlayCanvasController;
class RootMenuController;

class MenuController final : public Engine::Component,
                             public Engine::IFrameUpdater,
                             public Controls::IMenuDragControlHandler
{
public:
    static constexpr int REVIEW_ASK_LEVEL_WIN_THRESHOLD = 4;
    static constexpr const char* ANALYTICS_BANNER_SPACE_NA_EVENT_NAME = "menu_banner_space_na";
    static constexpr const char* GAME_SCENE_NAME = "GameScene";
    static constexpr const char* TUTORIAL_INTRO_SCENE_NAME = "TutorialIntroScene";
    static constexpr const char* HELP_SCENE_NAME = "HelpScene";
    // Seconds of game time the opaque overlay stands before a level-end ad is asked for.
    static constexpr float LEVEL_END_AD_DELAY = 0.2F;
    // Seconds of game time before a banner the ads service was not ready for is asked for again.
    static constexpr float BANNER_RETRY_DELAY = 3.0F;

    struct Settings
    {
        // How far, in fractions of the screen's width and height, a finger must move along both axes
        // before a touch is a drag; a zero leaves that axis out.
        Engine::Vector2 dragRelativeThreshold{0.02F, 0.0F};
        // Seconds of game time between two level-end ads.
        float minimalLevelEndInterstitialAdInterval = 180.0F;
    };

    struct Wiring
    {
        RootMenuController* rootMenuController = nullptr;
        LevelSelection::LevelSelectionController* levelSelectionControllerBasic = nullptr;
        MenuOverlayCanvasController* overlayCanvas = nullptr;
        MenuEnvironmentController* environmentController = nullptr;
        Audio::IMenuAudioManager* audioManager = nullptr;
        AdsResolveHelper* adsResolveHelper = nullptr;
        MenuAppearanceManager* appearanceManager = nullptr;
        // Routes the touches to the buttons, before the drag controls look at them.
        Engine::UiEventSystem* uiEvents = nullptr;
        Common::Services* services = nullptr;
        // None: the services' ads manager.
        Library::Ads::IAdsManager* adsManager = nullptr;
    };

    // Every part but the ads manager must be given (argument-null failures naming the first
    // missing one). Creates the touch drag controls.
    MenuController(Settings settings, Wiring wiring);
    // The banner goes with the menu if it has not gone yet.
    ~MenuController() override;

    // The menu's frame: on the first one the menu is set up, then, in this order, the frame's
    // statistics, the back key, the buttons' touches, the drag controls, level selection, the music
    // and the environment.
    void PerformFrameUpdate() override;

    // From level selection once a level and mode are set up: the menu fades out and the next scene
    // loads.
    void StartLevel();
    // The main menu's and level selection's looks for the current level.
    void UpdateAppearance();
    void HandleDragStart(Controls::DragPhase dragPhase, Engine::Vector2 screenCoords) override;

    void HandlePlayButtonClick();
    void HandleSettingsButtonClick();
    void HandleLevelSelectionBackButton();

    bool Started() const { return started; }
    // The game the player chooses here, read by the scenes the menu leads to.
    Game::General::GameCharacteristic& ChosenGame() const;
    bool LevelEndAdInProgress() const { return levelEndAdInProgress; }
    bool SceneLeft() const { return sceneDestroyed; }
    Library::Ads::IBannerAdUnitWrapper* Banner() const { return banner; }
    // The scene a level started now would go to.
    std::string ResolveNextSceneName() const;

private:
    void Start();
    void ShowStorageNotice();
    void HandleBackKey();
    void SwitchToLevelSelection();
    void SwitchToRootMenu();
    bool ShouldAskForReview() const;
    bool LevelEndAdDue() const;
    void SetLevelEndAdInProgress(bool value);
    void HandleLevelEndAdClosed();
    void HandleSceneExit();
    bool ButtonsActive() const;
    Engine::Task ShowLevelEndAd();
    Engine::Task ShowBanner();
    Engine::Task LoadNextScene();

    Settings settings;
    Wiring wiring;
    std::unique_ptr<Controls::IMenuDragControls> menuControls;
    // Lets an ad that closes after the menu is gone find it gone.
    std::shared_ptr<bool> alive = std::make_shared<bool>(true);
    std::function<void()> levelEndAdCloseHandler;
    Library::Ads::IBannerAdUnitWrapper* banner = nullptr;
    Library::Utils::Event<bool>::Token appPauseToken = 0;
    Library::Utils::Event<const Common::Persistency::StorageProblem&>::Token storageProblemToken = 0;
    bool started = false;
    bool levelEndAdInProgress = false;
    bool sceneDestroyed = false;
};

} // namespace Korvale::Tavrine::Menu
