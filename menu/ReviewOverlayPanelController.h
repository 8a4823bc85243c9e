#pragma once

// The review prompt of the level selection: a dialog over a full-screen panel asking the player to
// rate the game in the store, shown at most once per installation by the menu controller.

#include "engine/scene/Component.h"

namespace Korvale::Engine
{
class IEngineSettings;
class Image;
class Text;
} // namespace Korvale::Engine

namespace Korvale::Library::Analytics
{
class IAnalyticsTracker;
}

namespace Korvale::Library::Scene::UI
{
class TextButtonController;
}

namespace Korvale::Tavrine::Menu
{

class MenuAppearanceManager;

class ReviewOverlayPanelController final : public Engine::Component
{
public:
    static constexpr const char* ANALYTICS_SHOW_EVENT_NAME = "rate_asked";
    static constexpr const char* ANALYTICS_RATE_INTENDED_EVENT_NAME = "rate_intended";

    struct Wiring
    {
        Engine::Image* overlayPanelImage = nullptr;
        Engine::Image* dialogPanelImage = nullptr;
        Library::Scene::UI::TextButtonController* rateButtonController = nullptr;
        Library::Scene::UI::TextButtonController* cancelButtonController = nullptr;
        Engine::Text* reviewText = nullptr;
        Library::Analytics::IAnalyticsTracker* analyticsTracker = nullptr;
        // Opens the store page.
        Engine::IEngineSettings* engineSettings = nullptr;
    };

    // Every part must be given (argument-null failures naming the first missing one).
    explicit ReviewOverlayPanelController(Wiring wiring);

    // Argument-null failure naming `menuAppearanceManager`; the prompt starts hidden.
    void Initialize(MenuAppearanceManager* menuAppearanceManager);
    bool Shown() const;
    // Reports the prompt, takes the current level's look and comes in front of its siblings.
    void Show();
    void Hide();
    void HandleCancelButtonClick();
    // Reports the intent and opens the game's page in the store.
    void HandleRateButtonClick();
    const Wiring& Parts() const { return wiring; }

private:
    void UpdateAppearance();

    Wiring wiring;
    MenuAppearanceManager* menuAppearanceManager = nullptr;
};

} // namespace Korvale::Tavrine::Menu
