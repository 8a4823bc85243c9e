/*
 * Switches a single modal overlay between being hidden, opaque and empty, or dimmed behind one of
 * three dialogs. Opening a dialog refreshes its look from the appearance manager and then goes
 * through ShowDialog, which leaves exactly that one of the three panels active. No separate mode
 * is stored: what is on screen follows from the canvas being shown and from the panels' active
 * flags. Initialize has to come before a dialog is opened, since the appearance manager it stores
 * is dereferenced there.
 */
#include "menu/MenuOverlayCanvasController.h"

#include "common/LinksRegistry.h"
#include "engine/core/EngineSettings.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Image.h"
#include "library/scene/ui/ImageButtonController.h"
#include "library/scene/ui/TextButtonController.h"
#include "library/utils/ExceptionUtils.h"
#include "menu/CalibrationPanelController.h"
#include "menu/ExitPanelController.h"
#include "menu/SettingsPanelController.h"

#include <initializer_list>

namespace Korvale::Tavrine::Menu
{

using Library::Scene::UI::CanvasController;
using Library::Scene::UI::ImageButtonController;
using Library::Scene::UI::TextButtonController;

using Library::Utils::ExceptionUtils;

MenuOverlayCanvasController::MenuOverlayCanvasController(Wiring overlayWiring)
    : wiring(overlayWiring)
{
    ExceptionUtils::AssertArgumentNotNull(wiring.overlayPanel, "overlayPanel");
    ExceptionUtils::AssertArgumentNotNull(wiring.settingsPanel, "settingsPanel");
    ExceptionUtils::AssertArgumentNotNull(wiring.calibrationPanel, "calibrationPanel");
    ExceptionUtils::AssertArgumentNotNull(wiring.exitPanel, "exitPanel");
    ExceptionUtils::AssertArgumentNotNull(wiring.engineSettings, "engineSettings");
    // Kept because ShowWithAlpha replaces the alpha alone, so the tint chosen when the scene was
    // built survives each change of opacity. The panel can be read here because the checks above
    // have passed.
    overlayColor = wiring.overlayPanel->GetColor();
}

void MenuOverlayCanvasController::Initialize(MenuAppearanceManager* appearanceManager)
{
    ExceptionUtils::AssertArgumentNotNull(appearanceManager, "menuAppearanceManager");
    CanvasController::Initialize();
    menuAppearanceManager = appearanceManager;
    wiring.settingsPanel->Initialize();
    wiring.exitPanel->Initialize();
    wiring.calibrationPanel->Initialize();
    const auto& settings = wiring.settingsPanel->Parts();
    // These handlers capture a bare `this`, so the controller must live as long as the buttons can
    // fire. Initialize is meant for one call: a second would subscribe the handlers again.
    settings.okButtonController->Clicked().Subscribe([this] { HandleSettingsOkButtonClick(); });
    settings.privacyPolicyButtonController->Clicked().Subscribe([this] { HandlePrivacyPolicyButtonClick(); });
    settings.calibrateButtonController->Clicked().Subscribe([this] { ShowCalibration(); });
    wiring.calibrationPanel->Parts().backButtonController->Clicked().Subscribe([this] { ShowSettings(); });
    const auto& exit = wiring.exitPanel->Parts();
    exit.confirmButtonController->Clicked().Subscribe([this] { HandleExitConfirmButtonClick(); });
    exit.cancelButtonController->Clicked().Subscribe([this] { HandleExitCancelButtonClick(); });
}

void MenuOverlayCanvasController::ShowOverlay()
{
    // A dialog is closed by hiding the canvas, which leaves its panel's flag set, so all three are
    // switched off below to keep an old dialog from coming back.
    ShowWithAlpha(1.0F);
    wiring.settingsPanel->Owner().SetActive(false);
    wiring.calibrationPanel->Owner().SetActive(false);
    wiring.exitPanel->Owner().SetActive(false);
}

void MenuOverlayCanvasController::ShowSettings()
{
    wiring.settingsPanel->UpdateAppearance(*menuAppearanceManager);
    ShowDialog(*wiring.settingsPanel);
}

void MenuOverlayCanvasController::ShowExit()
{
    wiring.exitPanel->UpdateAppearance(*menuAppearanceManager);
    ShowDialog(*wiring.exitPanel);
}

void MenuOverlayCanvasController::ShowCalibration()
{
    wiring.calibrationPanel->UpdateAppearance(*menuAppearanceManager);
    ShowDialog(*wiring.calibrationPanel);
}

void MenuOverlayCanvasController::PerformUpdate()
{
    // Polling the state spares each way out from stopping the run itself: the back button,
    // ShowOverlay and Hide all lead to the second branch on the next update.
    if (CalibrationShown())
    {
        wiring.calibrationPanel->PerformUpdate();
    }
    else if (wiring.calibrationPanel->IsRunning())
    {
        // However the screen was left, its clicks end with it.
        wiring.calibrationPanel->StopRun();
    }
}

void MenuOverlayCanvasController::HandleSettingsOkButtonClick()
{
    Hide();
}

void MenuOverlayCanvasController::HandlePrivacyPolicyButtonClick()
{
    wiring.engineSettings->OpenAddress(Common::LinksRegistry::PRIVACY_POLICY_URL);
}

void MenuOverlayCanvasController::HandleExitConfirmButtonClick()
{
    wiring.engineSettings->Quit();
}

void MenuOverlayCanvasController::HandleExitCancelButtonClick()
{
    Hide();
}

bool MenuOverlayCanvasController::SettingsShown() const
{
    // Both conditions are needed: after OK the canvas is hidden while the settings object may
    // still be active in itself.
    return IsShown() && wiring.settingsPanel->Owner().IsActiveSelf();
}

bool MenuOverlayCanvasController::CalibrationShown() const
{
    return IsShown() && wiring.calibrationPanel->Owner().IsActiveSelf();
}

bool MenuOverlayCanvasController::ExitShown() const
{
    return IsShown() && wiring.exitPanel->Owner().IsActiveSelf();
}

// Expects one of the three wired panels. The loop compares addresses, so any other component would
// leave the overlay dimmed with no dialog on it.
void MenuOverlayCanvasController::ShowDialog(Engine::Component& dialog)
{
    ShowWithAlpha(wiring.overlayDialogAlpha);
    for (Engine::Component* each : std::initializer_list<Engine::Component*>{
             wiring.settingsPanel, wiring.calibrationPanel, wiring.exitPanel})
    {
        each->Owner().SetActive(each == &dialog);
    }
}

void MenuOverlayCanvasController::ShowWithAlpha(float alpha)
{
    // The given alpha replaces the stored one and is not multiplied with it: a colour with alpha
    // 0.5 shown at 0.8 is drawn at 0.8.
    Engine::Color color = overlayColor;
    color.a = alpha;
    wiring.overlayPanel->SetColor(color);
    Show();
}

} // namespace Korvale::Tavrine::Menu
