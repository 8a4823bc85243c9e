/*
 * Runs a prompt with two buttons. Show reports an event, colours the panel, activates its object
 * and brings it forward; either button ends in Hide. Initialize must come before Show, because the
 * colours are read through the appearance manager it stores, with no null test there. Whether the
 * prompt is open is kept only in the object's active flag.
 */
#include "menu/ReviewOverlayPanelController.h"

#include "common/LinksRegistry.h"
#include "engine/core/EngineSettings.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/level/LevelSpecification.h"
#include "library/analytics/IAnalyticsTracker.h"
#include "library/scene/ui/TextButtonController.h"
#include "library/utils/ExceptionUtils.h"
#include "menu/MenuAppearanceManager.h"

namespace Korvale::Tavrine::Menu
{

using Library::Scene::UI::TextButtonController;

using Library::Utils::ExceptionUtils;

ReviewOverlayPanelController::ReviewOverlayPanelController(Wiring panelWiring)
    : wiring(panelWiring)
{
    ExceptionUtils::AssertArgumentNotNull(wiring.overlayPanelImage, "overlayPanelImage");
    ExceptionUtils::AssertArgumentNotNull(wiring.dialogPanelImage, "dialogPanelImage");
    ExceptionUtils::AssertArgumentNotNull(wiring.rateButtonController, "rateButtonController");
    ExceptionUtils::AssertArgumentNotNull(wiring.cancelButtonController, "cancelButtonController");
    ExceptionUtils::AssertArgumentNotNull(wiring.reviewText, "reviewText");
    ExceptionUtils::AssertArgumentNotNull(wiring.analyticsTracker, "analyticsTracker");
    ExceptionUtils::AssertArgumentNotNull(wiring.engineSettings, "engineSettings");
}

void ReviewOverlayPanelController::Initialize(MenuAppearanceManager* appearanceManager)
{
    // Tested before anything is stored or subscribed, so a null manager leaves the panel and its
    // buttons untouched.
    ExceptionUtils::AssertArgumentNotNull(appearanceManager, "menuAppearanceManager");
    menuAppearanceManager = appearanceManager;
    wiring.rateButtonController->Initialize();
    wiring.cancelButtonController->Initialize();
    // Each run of Initialize subscribes both handlers anew, so it belongs to the set-up and should
    // run once. The handlers capture this, so the controller must live as long as the buttons can
    // raise clicks.
    wiring.rateButtonController->Clicked().Subscribe([this] { HandleRateButtonClick(); });
    wiring.cancelButtonController->Clicked().Subscribe([this] { HandleCancelButtonClick(); });
    Hide();
}

bool ReviewOverlayPanelController::Shown() const
{
    // Reads the same flag that Show and Hide set, so there is no second copy of the state to keep
    // in step.
    return Owner().IsActiveSelf();
}

void ReviewOverlayPanelController::Show()
{
    wiring.analyticsTracker->ReportCustomEvent(ANALYTICS_SHOW_EVENT_NAME);
    // The colours are taken at each showing, because the current level may have changed since the
    // last one, and before activation, so that the panel does not appear in its former look. An
    // open panel is not recoloured from here.
    UpdateAppearance();
    Owner().SetActive(true);
    // Moved after its siblings, it is drawn over them and takes their touches.
    if (Owner().Parent() != nullptr)
    {
        Owner().SetParent(*Owner().Parent());
    }
}

void ReviewOverlayPanelController::Hide()
{
    Owner().SetActive(false);
}

void ReviewOverlayPanelController::HandleCancelButtonClick()
{
    Hide();
}

void ReviewOverlayPanelController::HandleRateButtonClick()
{
    // Counts the click itself; whether the player then rates the game is not known here.
    wiring.analyticsTracker->ReportCustomEvent(ANALYTICS_RATE_INTENDED_EVENT_NAME);
    wiring.engineSettings->OpenAddress(Common::LinksRegistry::MARKET_APP_URL);
    Hide();
}

void ReviewOverlayPanelController::UpdateAppearance()
{
    // The dialog and both buttons share this one material, while the panel behind them gets a
    // plain colour.
    const auto material = menuAppearanceManager->UIMaterial();
    const auto& appearance = menuAppearanceManager->CurrentLevelSpecification().appearanceConfig;
    wiring.dialogPanelImage->SetMaterial(material);
    wiring.overlayPanelImage->SetColor(appearance.menuBackColor);
    wiring.rateButtonController->UpdateMaterial(material, appearance.textColor);
    wiring.cancelButtonController->UpdateMaterial(material, appearance.textColor);
    wiring.reviewText->SetColor(appearance.textColor);
}

} // namespace Korvale::Tavrine::Menu
