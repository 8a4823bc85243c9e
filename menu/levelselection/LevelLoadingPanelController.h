#pragma once

// The level card's loading look: a ring over "Loading…" while the chosen level opens, with a bar
// under it filled by the fraction of the level's content that has arrived when the content comes
// from afar, and, when it could not come, a message for the player with a button back to the card.

#include "engine/scene/Component.h"

namespace Korvale::Engine
{
class Image;
class SceneObject;
class Text;
} // namespace Korvale::Engine

namespace Korvale::Library::Scene::UI
{
class TextButtonController;
}

namespace Korvale::Tavrine::Menu::LevelSelection
{

class LevelLoadingPanelController final : public Engine::Component
{
public:
    struct Wiring
    {
        Engine::SceneObject* ring = nullptr;
        Engine::Text* loadingText = nullptr;
        // The bar: its track, and over it the fill, which is filled from the left.
        Engine::Image* barTrack = nullptr;
        Engine::Image* barFill = nullptr;
        Engine::Text* failureText = nullptr;
        Library::Scene::UI::TextButtonController* backButton = nullptr;
    };

    // Every part must be given (argument-null failures naming the first missing one).
    explicit LevelLoadingPanelController(Wiring wiring);

    // Readies the back button; the look is then the plain loading one.
    void Initialize();
    // The ring and "Loading…", without a bar.
    void ShowLoading();
    // The ring, "Loading…" and the bar filled to `fraction` (0..1).
    void ShowProgress(float fraction);
    // The message and the back button in place of the rest.
    void ShowFailure();
    bool ShowsFailure() const;

    const Wiring& Parts() const { return wiring; }

private:
    void ShowParts(bool loading, bool bar, bool failure);

    Wiring wiring;
};

} // namespace Korvale::Tavrine::Menu::LevelSelection
