/*
 * Puts the HUD, the menus and the countdown behind one interface and forwards each call to the
 * screen concerned. Build creates the screens and sets the pointers that the other methods use
 * without checking, so nothing else may be called on a component that was made without it.
 * ConnectButtons then leads clicks back to the game controller. The screens live on scene objects,
 * while this component owns the texts and the kit they are built from.
 */
#include "game/scene/GameSceneScreens.h"

#include "common/ui/LocalizedHudTexts.h"
#include "engine/resources/ResourceManager.h"
#include "engine/scene/Scene.h"
#include "game/scene/game/GameController.h"
#include "game/scene/ui/ErrorMenuController.h"
#include "game/scene/ui/FinishMenuController.h"
#include "game/scene/ui/GameHudBuilder.h"
#include "game/scene/ui/GameMenuController.h"
#include "game/scene/ui/GameResumeUIController.h"
#include "game/scene/ui/GameUIController.h"

namespace Korvale::Tavrine::Game::Scene
{

using Common::UI::HudKit;
using Common::UI::IHudTexts;
using Common::UI::LocalizedHudTexts;

using namespace UI;

// The order follows the dependencies: the component takes ownership of the texts, the kit is
// loaded with those texts, and each screen is built from the kit.
GameSceneScreens& GameSceneScreens::Build(Engine::Scene& scene, const General::LoadedGame& playedGame,
                                          Engine::Camera& sceneCamera, Audio::GameAudioManager& audioManager,
                                          const Library::Localization::ILocalizationManager& localization)
{
    Engine::SceneObject& root = scene.CreateObject("Screens");
    auto& screens = root.AddComponent<GameSceneScreens>(std::make_unique<LocalizedHudTexts>(localization));
    // The kit is optional because it can only be loaded once the component exists and holds the
    // texts. It is emplaced once, so the reference taken below stays valid for the component's
    // life.
    screens.kit.emplace(HudKit::Load(scene.Context().resources, *screens.texts));
    const HudKit& kit = *screens.kit;
    screens.gameUI = &GameHudBuilder::BuildGameUI(root.CreateChild("GameUI"), kit, playedGame, sceneCamera);
    screens.resumeUI = &GameHudBuilder::BuildResumeUI(root.CreateChild("ResumeUI"), kit, playedGame);
    screens.gameMenu = &GameHudBuilder::BuildGameMenu(root.CreateChild("GameMenu"), kit, playedGame);
    // The reward effects get a top-level object of their own beside "Screens", so they do not
    // follow changes to that root. The two objects may be created in either order, as C++ does not
    // fix the order of arguments.
    screens.finishMenu =
        &GameHudBuilder::BuildFinishMenu(root.CreateChild("FinishMenu"), scene.CreateObject("RewardEffects"),
                                         kit, playedGame, sceneCamera, audioManager);
    screens.errorMenu = &GameHudBuilder::BuildErrorMenu(root.CreateChild("ErrorMenu"), kit, playedGame);
    return screens;
}

GameSceneScreens::GameSceneScreens(std::unique_ptr<IHudTexts> hudTexts)
    : texts(std::move(hudTexts))
{
}

// Call this once, after Build: a second call would subscribe again and make each click act twice.
// The handlers hold the controller by reference, so it must outlive the last click. Restart and
// return to menu lead to the same two handlers from all three menus that offer them.
void GameSceneScreens::ConnectButtons(Game::GameController& controller)
{
    gameUI->PauseClicked().Subscribe([&controller] { controller.HandlePauseClick(); });
    gameMenu->ResumeClicked().Subscribe([&controller] { controller.HandleResumeClick(); });
    gameMenu->RestartClicked().Subscribe([&controller] { controller.HandleRestartClick(); });
    gameMenu->ReturnToMenuClicked().Subscribe([&controller] { controller.HandleReturnToMenuClick(); });
    finishMenu->RestartClicked().Subscribe([&controller] { controller.HandleRestartClick(); });
    finishMenu->ReturnToMenuClicked().Subscribe([&controller] { controller.HandleReturnToMenuClick(); });
    errorMenu->RestartClicked().Subscribe([&controller] { controller.HandleRestartClick(); });
    errorMenu->ReturnToMenuClicked().Subscribe([&controller] { controller.HandleReturnToMenuClick(); });
    gameMenu->DebugStatsClicked().Subscribe([&controller] { controller.HandleDebugStatsClick(); });
}

// The flag for the debug button is read here, so ShowDebugStatsButton has to be called earlier to
// have an effect. The menus receive the address of `appearance`, not a copy.
void GameSceneScreens::InitializeMenus(const AppearanceConfig& appearance,
                                       std::shared_ptr<Engine::Material> uiMaterial)
{
    gameMenu->Initialize(&appearance, uiMaterial, debugStatsButtonShown);
    finishMenu->Initialize(&appearance, uiMaterial);
    // Only the last use may move the material; a menu initialised after this line would receive an
    // empty pointer.
    errorMenu->Initialize(&appearance, std::move(uiMaterial));
}

bool GameSceneScreens::ErrorMenuInitialized() const
{
    return errorMenu->Initialized();
}

// Prepares the error menu alone, for a failure that comes before InitializeMenus.
// ErrorMenuInitialized tells the caller whether this is still needed.
void GameSceneScreens::InitializeErrorMenu(const AppearanceConfig& appearance,
                                           std::shared_ptr<Engine::Material> uiMaterial)
{
    errorMenu->Initialize(&appearance, std::move(uiMaterial));
}

// Call once, because each call adds another subscription. The callback is stored before
// subscribing, and the handler reads the member when the countdown ends.
void GameSceneScreens::InitializeResumeCountdown(std::function<void()> finished)
{
    countdownFinished = std::move(finished);
    resumeUI->Initialize();
    resumeUI->Finished().Subscribe(
        [this]
        {
            // Calling an empty std::function would throw, so a caller may pass none.
            if (countdownFinished)
            {
                countdownFinished();
            }
        });
}

void GameSceneScreens::InitializeGameUI()
{
    gameUI->Initialize();
}

void GameSceneScreens::ShowGameUI()
{
    gameUI->Show();
}

void GameSceneScreens::HideGameUI()
{
    gameUI->Hide();
}

void GameSceneScreens::UpdateGameUI(bool isRunning)
{
    gameUI->PerformUpdate(isRunning);
}

void GameSceneScreens::ShowGameMenu()
{
    gameMenu->Show();
}

void GameSceneScreens::HideGameMenu()
{
    gameMenu->Hide();
}

void GameSceneScreens::ShowResumeCountdown()
{
    resumeUI->Show();
}

void GameSceneScreens::HideResumeCountdown()
{
    resumeUI->Hide();
}

void GameSceneScreens::UpdateResumeCountdown()
{
    resumeUI->PerformUpdate();
}

// Win and loss are two faces of the same finish menu, so HideFinishMenu closes either.
void GameSceneScreens::ShowWin()
{
    finishMenu->ShowWin();
}

void GameSceneScreens::ShowLoss()
{
    finishMenu->ShowLoss();
}

void GameSceneScreens::HideFinishMenu()
{
    finishMenu->Hide();
}

void GameSceneScreens::ShowErrorMenu()
{
    errorMenu->Show();
}

void GameSceneScreens::HideErrorMenu()
{
    errorMenu->Hide();
}

// The pause, finish and error menus have a loading state; they are the ones whose buttons restart
// or leave the level.
void GameSceneScreens::SwitchGameMenuToLoading()
{
    gameMenu->SwitchToLoading();
}

void GameSceneScreens::SwitchFinishMenuToLoading()
{
    finishMenu->SwitchToLoading();
}

void GameSceneScreens::SwitchErrorMenuToLoading()
{
    errorMenu->SwitchToLoading();
}

} // namespace Korvale::Tavrine::Game::Scene
