/*
 * Makes level materials on first request and caches them by the address of the level
 * specification, so a later request for the same level gets the same shared material. Initialize
 * has to run before the notification methods, because it supplies the menu, the environment and
 * the level selection they work on. Each notification carries the level selection it came from.
 * Activation makes that sender the current one, while the other notifications are acted on only if
 * the sender is already current.
 */
#include "menu/MenuAppearanceManager.h"

#include "engine/render/Material.h"
#include "game/level/LevelSpecification.h"
#include "library/utils/ExceptionUtils.h"
#include "menu/MenuController.h"
#include "menu/MenuEnvironmentController.h"
#include "menu/levelselection/LevelSelectionController.h"
#include "menu/levelselection/model/LevelSelectionItem.h"

namespace Korvale::Tavrine::Menu
{

using Library::Utils::ExceptionUtils;

MenuAppearanceManager::MenuAppearanceManager(std::shared_ptr<Engine::Material> uiTemplate,
                                             std::shared_ptr<Engine::Material> rootUITemplate)
    : uiMaterial(std::move(uiTemplate))
    , rootUIMaterial(std::move(rootUITemplate))
{
    // The checks read the members because the parameters have been moved from by now.
    ExceptionUtils::AssertArgumentNotNull(uiMaterial, "uiMaterial");
    ExceptionUtils::AssertArgumentNotNull(rootUIMaterial, "rootUIMaterial");
}

void MenuAppearanceManager::Initialize(MenuController* menu, MenuEnvironmentController* environment,
                                       LevelSelection::LevelSelectionController* levelSelection)
{
    ExceptionUtils::AssertArgumentNotNull(menu, "menuController");
    ExceptionUtils::AssertArgumentNotNull(environment, "environmentController");
    ExceptionUtils::AssertArgumentNotNull(levelSelection, "levelSelectionController");
    menuController = menu;
    environmentController = environment;
    levelSelectionController = levelSelection;
    // All three pointers must be stored first: restyling calls back into the menu and the
    // environment, and UIMaterial or TitleMaterial can answer only once the level selection is
    // known.
    ChangeAppearenceImmediately();
}

const Game::Level::LevelSpecification& MenuAppearanceManager::CurrentLevelSpecification() const
{
    if (levelSelectionController == nullptr)
    {
        throw Library::Utils::InvalidOperationException(
            "Unable to get the UI material - no level selection set.");
    }
    return levelSelectionController->SelectedItem().LevelSpecification();
}

std::shared_ptr<Engine::Material>
MenuAppearanceManager::GetUIMaterial(const Game::Level::LevelSpecification* levelSpecification)
{
    ExceptionUtils::AssertArgumentNotNull(levelSpecification, "levelSpecification");
    // Indexing inserts an empty pointer for a new level, and the reference lets the assignment
    // below fill that same entry. If creation throws, the entry stays empty and the next call
    // tries again.
    auto& cached = levelUIMaterials[levelSpecification];
    if (!cached)
    {
        cached = levelSpecification->appearanceConfig.CreateUIMaterial(uiMaterial.get());
    }
    return cached;
}

std::shared_ptr<Engine::Material> MenuAppearanceManager::UIMaterial()
{
    return GetUIMaterial(&CurrentLevelSpecification());
}

std::shared_ptr<Engine::Material>
MenuAppearanceManager::GetTitleMaterial(const Game::Level::LevelSpecification* levelSpecification)
{
    ExceptionUtils::AssertArgumentNotNull(levelSpecification, "levelSpecification");
    // Titles need a cache of their own, since the same key would otherwise return the material
    // made from the other template.
    auto& cached = levelTitleMaterials[levelSpecification];
    if (!cached)
    {
        cached = levelSpecification->appearanceConfig.CreateTitleMaterial(rootUIMaterial.get());
    }
    return cached;
}

std::shared_ptr<Engine::Material> MenuAppearanceManager::TitleMaterial()
{
    return GetTitleMaterial(&CurrentLevelSpecification());
}

void MenuAppearanceManager::ChangeAppearenceImmediately()
{
    menuController->UpdateAppearance();
    environmentController->UpdateAppearance(*this);
}

void MenuAppearanceManager::OnLevelSelectionActivated(
    LevelSelection::LevelSelectionController* levelSelection)
{
    ExceptionUtils::AssertArgumentNotNull(levelSelection, "levelSelectionController");
    // Activating the controller that is already current changes nothing, so it costs no restyling.
    if (levelSelection != levelSelectionController)
    {
        levelSelectionController = levelSelection;
        ChangeAppearenceImmediately();
    }
}

void MenuAppearanceManager::OnSelectedLevelChanged(LevelSelection::LevelSelectionController* levelSelection)
{
    ExceptionUtils::AssertArgumentNotNull(levelSelection, "levelSelectionController");
    if (levelSelection == levelSelectionController)
    {
        // Only the screens are restyled here. The environment moves to the new level through
        // SetupTransition and UpdateTransition instead of jumping at once.
        menuController->UpdateAppearance();
    }
}

void MenuAppearanceManager::SetupTransition(LevelSelection::LevelSelectionController* levelSelection)
{
    // Once Initialize has run the current controller is not null, so a null sender fails the
    // comparison and is ignored.
    if (levelSelection == levelSelectionController)
    {
        environmentController->StartTransition();
    }
}

void MenuAppearanceManager::UpdateTransition(LevelSelection::LevelSelectionController* levelSelection,
                                             float relativeProgress,
                                             const Game::Level::LevelSpecification* target)
{
    if (levelSelection == levelSelectionController)
    {
        environmentController->UpdateTransition(relativeProgress, target);
    }
}

} // namespace Korvale::Tavrine::Menu
