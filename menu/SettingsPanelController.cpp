#include "menu/SettingsPanelController.h"

#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/level/LevelSpecification.h"
#include "library/scene/ui/TextButtonController.h"
#include "library/utils/ExceptionUtils.h"
#include "menu/MenuAppearanceManager.h"

namespace Korvale::Tavrine::Menu
{

using Library::Scene::UI::TextButtonController;

using Library::Utils::ExceptionUtils;

SettingsPanelController::SettingsPanelController(Wiring panelWiring)
    : wiring(panelWiring)
{
    ExceptionUtils::AssertArgumentNotNull(wiring.okButtonController, "okButtonController");
    ExceptionUtils::AssertArgumentNotNull(wiring.privacyPolicyButtonController,
                                          "privacyPolicyButtonController");
    ExceptionUtils::AssertArgumentNotNull(wiring.aboutText, "aboutText");
    ExceptionUtils::AssertArgumentNotNull(wiring.panelImage, "panelImage");
}

void SettingsPanelController::Initialize()
{
    wiring.okButtonController->Initialize();
    wiring.privacyPolicyButtonController->Initialize();
}

void SettingsPanelController::UpdateAppearance(MenuAppearanceManager& menuAppearanceManager)
{
    const auto material = menuAppearanceManager.UIMaterial();
    const Engine::Color textColor =
        menuAppearanceManager.CurrentLevelSpecification().appearanceConfig.textColor;
    wiring.panelImage->SetMaterial(material);
    wiring.okButtonController->UpdateMaterial(material, textColor);
    wiring.privacyPolicyButtonController->UpdateMaterial(material, textColor);
    wiring.aboutText->SetColor(textColor);
}

} // namespace Korvale::Tavrine::Menu
