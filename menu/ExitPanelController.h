#pragma once

// The exit dialog of the menu's overlay: leave the game, or stay.

#include "engine/scene/Component.h"

namespace Korvale::Engine
{
class Image;
class Text;
} // namespace Korvale::Engine

namespace Korvale::Library::Scene::UI
{
class ImageButtonController;
}

namespace Korvale::Tavrine::Menu
{

class MenuAppearanceManager;

class ExitPanelController final : public Engine::Component
{
public:
    struct Wiring
    {
        Library::Scene::UI::ImageButtonController* confirmButtonController = nullptr;
        Library::Scene::UI::ImageButtonController* cancelButtonController = nullptr;
        Engine::Text* exitText = nullptr;
        Engine::Image* panelImage = nullptr;
    };

    // Every part must be given (argument-null failures naming the first missing one).
    explicit ExitPanelController(Wiring wiring);

    void Initialize();
    // The panel and buttons in the level's interface material, the text in its text colour.
    void UpdateAppearance(MenuAppearanceManager& menuAppearanceManager);
    const Wiring& Parts() const { return wiring; }

private:
    Wiring wiring;
};

} // namespace Korvale::Tavrine::Menu
