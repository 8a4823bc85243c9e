#include "menu/RootMenuController.h"

#include "engine/ui/Graphic.h"
#include "game/level/LevelSpecification.h"
#include "library/scene/ui/ImageButtonController.h"
#include "library/utils/ExceptionUtils.h"
#include "menu/MenuAppearanceManager.h"
#include "menu/PlayButtonController.h"

namespace Korvale::Tavrine::Menu
{

using Library::Scene::UI::CanvasController;
using Library::Scene::UI::ImageButtonController;

using Library::Utils::ExceptionUtils;

RootMenuController::RootMenuController(Wiring menuWiring)
    : wiring(menuWiring)
{
    ExceptionUtils::AssertArgumentNotNull(wiring.playButton, "playButton");
    ExceptionUtils::AssertArgumentNotNull(wiring.settingsButton, "settingsButton");
    ExceptionUtils::AssertArgumentNotNull(wiring.logoImage, "logoImage");
}

void RootMenuController::Initialize()
{
    CanvasController::Initialize();
    wiring.playButton->Initialize();
    wiring.settingsButton->Initialize();
    Hide();
}

void RootMenuController::UpdateAppearance(MenuAppearanceManager& menuAppearanceManager)
{
    const auto& appearance = menuAppearanceManager.CurrentLevelSpecification().appearanceConfig;
    wiring.playButton->UpdateColors(appearance.rootStrokeUIColor, appearance.rootForegroundUIColor);
    wiring.settingsButton->UpdateForeColor(appearance.rootButtonColor);
    wiring.logoImage->SetMaterial(menuAppearanceManager.TitleMaterial());
}

} // namespace Korvale::Tavrine::Menu
