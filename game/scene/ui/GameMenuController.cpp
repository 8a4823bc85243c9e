/*
 * Switches a pause menu between two panels, a normal one and a loading one, of which one is active
 * at a time. The constructor checks every wired part once, so the later methods use them
 * unchecked. Initialize then finds the panel images, pairs the buttons with the four click events
 * and applies the appearance. SwitchToLoading is one way: Show does not bring the normal panel
 * back, only Initialize does.
 */
#include "game/scene/ui/GameMenuController.h"

#include "common/ui/MenuAppearance.h"
#include "engine/render/Material.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/scene/ui/DiamondsCounterController.h"
#include "library/scene/ui/ImageButtonController.h"
#include "library/utils/ExceptionUtils.h"

namespace Korvale::Tavrine::Game::Scene::UI
{

using Common::UI::MenuAppearance;
using Library::Scene::UI::CanvasController;
using Library::Scene::UI::ImageButtonController;

using Library::Utils::ExceptionUtils;

GameMenuController::GameMenuController(Wiring menuWiring)
    : wiring(menuWiring)
{
    ExceptionUtils::AssertArgumentNotNull(wiring.loadingPanel, "loadingPanel");
    ExceptionUtils::AssertArgumentNotNull(wiring.normalPanel, "normalPanel");
    ExceptionUtils::AssertArgumentNotNull(wiring.restartButton, "restartButton");
    ExceptionUtils::AssertArgumentNotNull(wiring.resumeButton, "resumeButton");
    ExceptionUtils::AssertArgumentNotNull(wiring.returnToMenuButton, "returnToMenuButton");
    ExceptionUtils::AssertArgumentNotNull(wiring.debugStatsButton, "debugStatsButton");
    ExceptionUtils::AssertArgumentNotNull(wiring.diamondsCounterController, "diamondsCounterController");
    ExceptionUtils::AssertArgumentNotNull(wiring.pausedText, "pausedText");
    ExceptionUtils::AssertArgumentNotNull(wiring.loadingText, "loadingText");
}

void GameMenuController::Initialize(const Level::LevelSpecification::AppearanceConfig* appearanceConfig,
                                    std::shared_ptr<Engine::Material> uiMaterial, bool debugStatsEnabled)
{
    // Both checks come before the base class or any part is touched, so a refused call leaves the
    // menu as it was.
    ExceptionUtils::AssertArgumentNotNull(appearanceConfig, "appearanceConfig");
    ExceptionUtils::AssertArgumentNotNull(uiMaterial, "uiMaterial");
    CanvasController::Initialize();
    normalPanelImage = MenuAppearance::PanelImage(*wiring.normalPanel);
    loadingPanelImage = MenuAppearance::PanelImage(*wiring.loadingPanel);
    MenuAppearance::InitializeButton(*wiring.restartButton, restartClicked);
    MenuAppearance::InitializeButton(*wiring.resumeButton, resumeClicked);
    MenuAppearance::InitializeButton(*wiring.returnToMenuButton, returnToMenuClicked);
    MenuAppearance::InitializeButton(*wiring.debugStatsButton, debugStatsClicked);
    wiring.loadingPanel->SetActive(false);
    wiring.normalPanel->SetActive(true);
    wiring.diamondsCounterController->InitializeAppearance(appearanceConfig);
    // This switches the button's whole object, not just its look.
    wiring.debugStatsButton->Owner().SetActive(debugStatsEnabled);

    normalPanelImage->SetMaterial(uiMaterial);
    loadingPanelImage->SetMaterial(uiMaterial);
    wiring.pausedText->SetColor(appearanceConfig->textColor);
    wiring.loadingText->SetColor(appearanceConfig->textColor);
    // The statistics button is styled even while hidden, so it needs no case of its own.
    for (ImageButtonController* button :
         {wiring.restartButton, wiring.resumeButton, wiring.returnToMenuButton, wiring.debugStatsButton})
    {
        MenuAppearance::UpdateButton(*button, uiMaterial, *appearanceConfig);
    }
}

// The count is refreshed on each showing, since it may have changed since the last one.
void GameMenuController::Show()
{
    CanvasController::Show();
    wiring.diamondsCounterController->UpdateCount();
}

// Call this after Initialize, which would activate the normal panel again.
void GameMenuController::SwitchToLoading()
{
    wiring.loadingPanel->SetActive(true);
    wiring.normalPanel->SetActive(false);
}

} // namespace Korvale::Tavrine::Game::Scene::UI
