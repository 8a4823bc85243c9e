/*
 * Prepares the main menu screen and recolours it for the current level. Initialize sets up the
 * base canvas, then the two buttons, empties the notice and leaves the screen hidden. It must run
 * before UpdateAppearance, since the play button throws when coloured uninitialised. Clicks are
 * not handled here; the buttons can be reached through Parts.
 */
#include "menu/RootMenuController.h"

#include "engine/scene/SceneObject.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"
#include "game/level/LevelSpecification.h"
#include "library/scene/ui/ImageButtonController.h"
#include "library/utils/ExceptionUtils.h"
#include "library/utils/UISceneUtils.h"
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
    ExceptionUtils::AssertArgumentNotNull(wiring.storageNoticeText, "storageNoticeText");
}

void RootMenuController::Initialize()
{
    // The base class must be named: a bare Initialize would call this method again without end.
    CanvasController::Initialize();
    wiring.playButton->Initialize();
    wiring.settingsButton->Initialize();
    ShowStorageNotice({});
    Hide();
}

void RootMenuController::ShowStorageNotice(const std::string& notice)
{
    // The text's own width is the wrapping limit and is read at each call, so the text must have
    // its size before a notice is shown.
    Library::Utils::UISceneUtils::WrapToWidth(*wiring.storageNoticeText, notice,
                                              wiring.storageNoticeText->SizeDelta().x);
    // The line's object is switched by the same call that sets its text, so a notice appears at
    // once and an empty one takes the line away.
    wiring.storageNoticeText->Owner().SetActive(!notice.empty());
}

void RootMenuController::UpdateAppearance(MenuAppearanceManager& menuAppearanceManager)
{
    const auto& appearance = menuAppearanceManager.CurrentLevelSpecification().appearanceConfig;
    wiring.playButton->UpdateColors(appearance.rootStrokeUIColor, appearance.rootForegroundUIColor);
    wiring.settingsButton->UpdateForeColor(appearance.rootButtonColor);
    wiring.logoImage->SetMaterial(menuAppearanceManager.TitleMaterial());
}

} // namespace Korvale::Tavrine::Menu
