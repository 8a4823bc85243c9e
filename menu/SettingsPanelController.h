#pragma once

// The settings dialog of the menu's overlay: a few words about the game, the privacy policy and OK.

#include "engine/scene/Component.h"

namespace Korvale::Engine
{
class Image;
class Text;
} // namespace Korvale::Engine

namespace Korvale::Library::Scene::UI
{
class TextButtonController;
}

namespace Korvale::Tavrine::Menu
{

class MenuAppearanceManager;

class SettingsPanelController final : public Engine::Component
{
public:
    struct Wiring
    {
        Library::Scene::UI::TextButtonController* okButtonController = nullptr;
        Library::Scene::UI::TextButtonController* privacyPolicyButtonController = nullptr;
        Engine::Text* aboutText = nullptr;
        Engine::Image* panelImage = nullptr;
    };

    // Every part must be given (argument-null failures naming the first missing one).
    explicit SettingsPanelController(Wiring wiring);

    void Initialize();
    // The panel and buttons in the level's interface material, the texts in its text colour.
    void UpdateAppearance(MenuAppearanceManager& menuAppearanceManager);
    const Wiring& Parts() const { return wiring; }

private:
    Wiring wiring;
};

} // namespace Korvale::Tavrine::Menu
