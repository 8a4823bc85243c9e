#pragma once

// The main menu: the game's title in the selected level's title colours, the play button that leads
// to level selection, and the settings button. Leaving the game is the exit dialog, reached with the
// back key; the game offers no developer command line, so neither button is built.

#include "library/scene/ui/CanvasController.h"

namespace Korvale::Engine
{
class Graphic;
}

namespace Korvale::Library::Scene::UI
{
class ImageButtonController;
}

namespace Korvale::Tavrine::Menu
{

class MenuAppearanceManager;
class PlayButtonController;

class RootMenuController final : public Library::Scene::UI::CanvasController
{
public:
    struct Wiring
    {
        PlayButtonController* playButton = nullptr;
        Library::Scene::UI::ImageButtonController* settingsButton = nullptr;
        Engine::Graphic* logoImage = nullptr;
    };

    // Every part must be given (argument-null failures naming the first missing one).
    explicit RootMenuController(Wiring wiring);

    // Initialises the screen and its buttons; the screen starts hidden.
    void Initialize();
    void UpdateAppearance(MenuAppearanceManager& menuAppearanceManager);
    const Wiring& Parts() const { return wiring; }

private:
    Wiring wiring;
};

} // namespace Korvale::Tavrine::Menu
