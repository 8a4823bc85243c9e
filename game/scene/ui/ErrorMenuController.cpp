/*
 * Dresses the error screen in an appearance and switches it between its normal and its loading
 * panel. There are two ways to set it up: Initialize takes an appearance and a material that must
 * both be present, while InitializeForCurrentLevel looks the appearance up and falls back to the
 * default one. Both end in ApplyAppearance, which hands the buttons the two click events and
 * brings the normal panel to the front. SwitchToLoading is meant for afterwards, as a new set-up
 * would show the normal panel again.
 */
#include "game/scene/ui/ErrorMenuController.h"

#include "common/ui/MenuAppearance.h"
#include "engine/render/Material.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/general/LoadedGame.h"
#include "game/level/ILevelRegistry.h"
#include "game/level/LevelInfo.h"
#include "library/scene/ui/ImageButtonController.h"
#include "library/utils/ExceptionUtils.h"

#include <exception>

namespace Korvale::Tavrine::Game::Scene::UI
{

using Common::UI::MenuAppearance;
using Library::Scene::UI::CanvasController;
using Library::Scene::UI::ImageButtonController;
namespace
{

using Library::Utils::ExceptionUtils;
using AppearanceConfig = Level::LevelSpecification::AppearanceConfig;

// The appearance of the level being played; none when it cannot be had.
const AppearanceConfig* CurrentLevelAppearance(const Level::LevelInfo* levelInfo,
                                               const Level::ILevelRegistry* levelRegistry)
{
    // The registry is asked for levels only once it is initialized; before that the answer is
    // simply that there is no appearance.
    if (levelInfo == nullptr || levelRegistry == nullptr || !levelRegistry->Initialized())
    {
        return nullptr;
    }
    // The game is already failing: a lookup that fails too must not keep the error screen away.
    try
    {
        const int index = levelRegistry->GetLevelIndex(levelInfo);
        // A negative index means the registry does not know the level. The returned pointer leads
        // into the specification the registry hands out by reference, so the caller borrows it and
        // must not delete it.
        return index < 0 ? nullptr : &levelRegistry->GetLevelSpecification(index).appearanceConfig;
    }
    catch (const std::exception&)
    {
        return nullptr;
    }
}

} // namespace

ErrorMenuController::ErrorMenuController(Wiring menuWiring)
    : wiring(std::move(menuWiring))
{
    // The checks read the member, because the parameter has already been moved from.
    ExceptionUtils::AssertArgumentNotNull(wiring.loadingPanel, "loadingPanel");
    ExceptionUtils::AssertArgumentNotNull(wiring.normalPanel, "normalPanel");
    ExceptionUtils::AssertArgumentNotNull(wiring.restartButton, "restartButton");
    ExceptionUtils::AssertArgumentNotNull(wiring.returnToMenuButton, "returnToMenuButton");
    ExceptionUtils::AssertArgumentNotNull(wiring.errorText, "errorText");
    ExceptionUtils::AssertArgumentNotNull(wiring.loadingText, "loadingText");
}

void ErrorMenuController::Initialize(const AppearanceConfig* appearanceConfig,
                                     std::shared_ptr<Engine::Material> uiMaterial)
{
    // Both checks come before any change, so a refused call leaves the screen and the
    // default-appearance flag as they were.
    ExceptionUtils::AssertArgumentNotNull(appearanceConfig, "appearanceConfig");
    ExceptionUtils::AssertArgumentNotNull(uiMaterial, "uiMaterial");
    usesDefaultAppearance = false;
    ApplyAppearance(*appearanceConfig, uiMaterial);
}

void ErrorMenuController::InitializeForCurrentLevel(const Level::ILevelRegistry* levelRegistry,
                                                    const Engine::Material* referenceUiMaterial)
{
    const AppearanceConfig* levelAppearance =
        CurrentLevelAppearance(wiring.playedGame->LevelInfo(), levelRegistry);
    // Both choices are existing objects, so this binds to one of them without a copy. The default
    // lives in the wiring, as long as this controller does.
    const AppearanceConfig& appearance =
        levelAppearance != nullptr ? *levelAppearance : wiring.defaultAppearance;
    // The flag is also true when a level is known but its lookup failed or found nothing.
    usesDefaultAppearance = levelAppearance == nullptr;
    // Without a reference material a null material is passed on, which ApplyAppearance accepts,
    // unlike the public Initialize.
    ApplyAppearance(appearance, referenceUiMaterial != nullptr
                                    ? appearance.CreateUIMaterial(referenceUiMaterial)
                                    : nullptr);
}

void ErrorMenuController::ApplyAppearance(const AppearanceConfig& appearanceConfig,
                                          const std::shared_ptr<Engine::Material>& uiMaterial)
{
    // The class name is needed here: the two-argument Initialize of this class hides the one of
    // the base.
    CanvasController::Initialize();
    normalPanelImage = MenuAppearance::PanelImage(*wiring.normalPanel);
    loadingPanelImage = MenuAppearance::PanelImage(*wiring.loadingPanel);
    MenuAppearance::InitializeButton(*wiring.restartButton, restartClicked);
    MenuAppearance::InitializeButton(*wiring.returnToMenuButton, returnToMenuClicked);
    // Set explicitly, so that setting the screen up again after SwitchToLoading returns it to the
    // normal panel.
    wiring.loadingPanel->SetActive(false);
    wiring.normalPanel->SetActive(true);

    normalPanelImage->SetMaterial(uiMaterial);
    loadingPanelImage->SetMaterial(uiMaterial);
    wiring.errorText->SetColor(appearanceConfig.textColor);
    wiring.loadingText->SetColor(appearanceConfig.textColor);
    for (ImageButtonController* button : {wiring.restartButton, wiring.returnToMenuButton})
    {
        // The panels above are given the material even when it is null, but the buttons are left
        // with the one they have. Their foreground colour is applied in both cases.
        if (uiMaterial)
        {
            button->UpdateMaterial(uiMaterial);
        }
        button->UpdateForeColor(appearanceConfig.foregroundUIColor);
    }
}

void ErrorMenuController::SwitchToLoading()
{
    wiring.loadingPanel->SetActive(true);
    wiring.normalPanel->SetActive(false);
}

} // namespace Korvale::Tavrine::Game::Scene::UI
