#pragma once

// The main menu: the game's title in the selected level's title colours, the play button that leads
// to level selection, and the settings button. Leaving the game is the exit dialog, reached with the
// back key, and the developer overlay's command line opens with its key (F4), so neither has a
// button. Under the play button, a line tells the player of the run's storage problems.

#include "library/scene/ui/CanvasController.h"

#include <string>

namespace Korvale::Engine
{
class Graphic;
class Text;
} // namespace Korvale::Engine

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
        Engine::Text* storageNoticeText = nullptr;
    };

    // Every part must be given (argument-null failures naming the first missing one).
    explicit RootMenuController(Wiring wiring);

    // Initialises the screen and its buttons; the screen starts hidden.
    void Initialize();
    void UpdateAppearance(MenuAppearanceManager& menuAppearanceManager);
    // Hidden while empty.
    void ShowStorageNotice(const std::string& notice);
    const Wiring& Parts() const { return wiring; }

private:
    Wiring wiring;
};

} // namespace Korvale::Tavrine::Menu
