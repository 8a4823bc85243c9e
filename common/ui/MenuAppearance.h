#pragma once

// What the game's menus share in setting themselves up: their panels' images, their buttons' clicks
// and their buttons' looks in the level's colours.

#include "game/level/LevelSpecification.h"
#include "library/utils/Event.h"

#include <memory>

namespace Korvale::Engine
{
class Image;
class Material;
class SceneObject;
} // namespace Korvale::Engine

namespace Korvale::Library::Scene::UI
{
class ImageButtonController;
}

namespace Korvale::Tavrine::Common::UI
{

class MenuAppearance
{
public:
    // The image of a panel object; an invalid-operation failure when it has none.
    static Engine::Image* PanelImage(Engine::SceneObject& panel);
    // Initialises the button, once, and makes its clicks raise `clicked`.
    static void InitializeButton(Library::Scene::UI::ImageButtonController& button,
                                 Library::Utils::Event<>& clicked);
    // The plate takes the menu's material, the icon and outline the level's foreground colour.
    static void UpdateButton(Library::Scene::UI::ImageButtonController& button,
                             const std::shared_ptr<Engine::Material>& uiMaterial,
                             const Game::Level::LevelSpecification::AppearanceConfig& appearanceConfig);
};

} // namespace Korvale::Tavrine::Common::UI
