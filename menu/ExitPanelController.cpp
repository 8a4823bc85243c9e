/*
 * Prepares the exit dialog's two buttons and restyles the dialog for the current level. It
 * subscribes to no clicks itself; the buttons can be reached through Parts() for that.
 */
#include "menu/ExitPanelController.h"

#include "common/ui/MenuAppearance.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/level/LevelSpecification.h"
#include "library/scene/ui/ImageButtonController.h"
#include "library/utils/ExceptionUtils.h"
#include "menu/MenuAppearanceManager.h"

namespace Korvale::Tavrine::Menu
{

using Common::UI::MenuAppearance;
using Library::Scene::UI::ImageButtonController;

using Library::Utils::ExceptionUtils;

ExitPanelController::ExitPanelController(Wiring panelWiring)
    : wiring(panelWiring)
{
    // The other methods dereference these pointers without a check, so a gap in the wiring has to
    // stop here.
    ExceptionUtils::AssertArgumentNotNull(wiring.confirmButtonController, "confirmButtonController");
    ExceptionUtils::AssertArgumentNotNull(wiring.cancelButtonController, "cancelButtonController");
    ExceptionUtils::AssertArgumentNotNull(wiring.exitText, "exitText");
    ExceptionUtils::AssertArgumentNotNull(wiring.panelImage, "panelImage");
}

void ExitPanelController::Initialize()
{
    wiring.confirmButtonController->Initialize();
    wiring.cancelButtonController->Initialize();
}

// Material and colours are read from the manager on each call and not kept in this class, so the
// dialog follows a change of level only when this is called again.
void ExitPanelController::UpdateAppearance(MenuAppearanceManager& menuAppearanceManager)
{
    const auto material = menuAppearanceManager.UIMaterial();
    const auto& appearance = menuAppearanceManager.CurrentLevelSpecification().appearanceConfig;
    wiring.panelImage->SetMaterial(material);
    Common::UI::MenuAppearance::UpdateButton(*wiring.confirmButtonController, material, appearance);
    Common::UI::MenuAppearance::UpdateButton(*wiring.cancelButtonController, material, appearance);
    wiring.exitText->SetColor(appearance.textColor);
}

} // namespace Korvale::Tavrine::Menu
