#include "menu/MenuOverlayCanvasController.h"

#include "common/LinksRegistry.h"
#include "engine/core/EngineSettings.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Image.h"
#include "library/scene/ui/ImageButtonController.h"
#include "library/scene/ui/TextButtonController.h"
#include "library/utils/ExceptionUtils.h"
#include "menu/ExitPanelController.h"
#include "menu/SettingsPanelController.h"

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
    ExceptionUtils::AssertArgumentNotNull(wiring.exitPanel, "exitPanel");
    ExceptionUtils::AssertArgumentNotNull(wiring.engineSettings, "engineSettings");
    overlayColor = wiring.overlayPanel->GetColor();
}

void MenuOverlayCanvasController::Initialize(MenuAppearanceManager* appearanceManager)
{
    ExceptionUtils::AssertArgumentNotNull(appearanceManager, "menuAppearanceManager");
    CanvasController::Initialize();
    menuAppearanceManager = appearanceManager;
    wiring.settingsPanel->Initialize();
    wiring.exitPanel->Initialize();
    const auto& settings = wiring.settingsPanel->Parts();
    settings.okButtonController->Clicked().Subscribe([this] { HandleSettingsOkButtonClick(); });
    settings.privacyPolicyButtonController->Clicked().Subscribe([this] { HandlePrivacyPolicyButtonClick(); });
    const auto& exit = wiring.exitPanel->Parts();
    exit.confirmButtonController->Clicked().Subscribe([this] { HandleExitConfirmButtonClick(); });
    exit.cancelButtonController->Clicked().Subscribe([this] { HandleExitCancelButtonClick(); });
}

void MenuOverlayCanvasController::ShowOverlay()
{
    ShowWithAlpha(1.0F);
    wiring.settingsPanel->Owner().SetActive(false);
    wiring.exitPanel->Owner().SetActive(false);
}

void MenuOverlayCanvasController::ShowSettings()
{
    ShowWithAlpha(wiring.overlayDialogAlpha);
    wiring.settingsPanel->UpdateAppearance(*menuAppearanceManager);
    wiring.settingsPanel->Owner().SetActive(true);
    wiring.exitPanel->Owner().SetActive(false);
}

void MenuOverlayCanvasController::ShowExit()
{
    ShowWithAlpha(wiring.overlayDialogAlpha);
    wiring.exitPanel->UpdateAppearance(*menuAppearanceManager);
    wiring.exitPanel->Owner().SetActive(true);
    wiring.settingsPanel->Owner().SetActive(false);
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
    return IsShown() && wiring.settingsPanel->Owner().IsActiveSelf();
}

bool MenuOverlayCanvasController::ExitShown() const
{
    return IsShown() && wiring.exitPanel->Owner().IsActiveSelf();
}

void MenuOverlayCanvasController::ShowWithAlpha(float alpha)
{
    Engine::Color color = overlayColor;
    color.a = alpha;
    wiring.overlayPanel->SetColor(color);
    Show();
}

} // namespace Korvale::Tavrine::Menu
