#pragma once

// Gives every part of the menu the look of the level selected now: the interface and title
// materials made from the level's colours (each made once per level and kept for the scene), and
// the level-to-level colour transitions of the menu's environment while the player browses. It sits
// on the menu controller's object.

#include "engine/scene/Component.h"

#include <map>
#include <memory>

namespace Korvale::Engine
{
class Material;
}

namespace Korvale::Tavrine::Game::Level
{
class LevelSpecification;
}

namespace Korvale::Tavrine::Menu
{

class MenuController;
class MenuEnvironmentController;

namespace LevelSelection
{
class LevelSelectionController;
}

class MenuAppearanceManager final : public Engine::Component
{
public:
    // The templates the levels' materials are copied from: panels and buttons, and the title logo.
    // Argument-null failures naming `uiMaterial` or `rootUIMaterial`.
    MenuAppearanceManager(std::shared_ptr<Engine::Material> uiMaterial,
                          std::shared_ptr<Engine::Material> rootUIMaterial);

    // Argument-null failures naming the first missing part; then restyles everything at once.
    void Initialize(MenuController* menuController, MenuEnvironmentController* environmentController,
                    LevelSelection::LevelSelectionController* levelSelectionController);

    // The selected level's specification; an invalid-operation failure before the level selection is
    // known.
    const Game::Level::LevelSpecification& CurrentLevelSpecification() const;
    // Argument-null failures naming `levelSpecification`.
    std::shared_ptr<Engine::Material>
    GetUIMaterial(const Game::Level::LevelSpecification* levelSpecification);
    std::shared_ptr<Engine::Material> UIMaterial();
    std::shared_ptr<Engine::Material>
    GetTitleMaterial(const Game::Level::LevelSpecification* levelSpecification);
    std::shared_ptr<Engine::Material> TitleMaterial();

    // The menu's screens, then the environment, in the current level's look.
    void ChangeAppearenceImmediately();
    void OnLevelSelectionActivated(LevelSelection::LevelSelectionController* levelSelectionController);
    void OnSelectedLevelChanged(LevelSelection::LevelSelectionController* levelSelectionController);
    void SetupTransition(LevelSelection::LevelSelectionController* levelSelectionController);
    void UpdateTransition(LevelSelection::LevelSelectionController* levelSelectionController,
                          float relativeProgress, const Game::Level::LevelSpecification* target);

private:
    using MaterialCache = std::map<const Game::Level::LevelSpecification*, std::shared_ptr<Engine::Material>>;

    std::shared_ptr<Engine::Material> uiMaterial;
    std::shared_ptr<Engine::Material> rootUIMaterial;
    MenuController* menuController = nullptr;
    MenuEnvironmentController* environmentController = nullptr;
    LevelSelection::LevelSelectionController* levelSelectionController = nullptr;
    MaterialCache levelUIMaterials;
    MaterialCache levelTitleMaterials;
};

} // namespace Korvale::Tavrine::Menu
