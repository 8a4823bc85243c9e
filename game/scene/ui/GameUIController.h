#pragma once

// The running HUD above the play field: the progress bar with the section number, the energy bar,
// the pause button in the active section's side colour, and a full-screen overlay that fades out
// over the first moments of running play.

#include "library/scene/ui/CanvasController.h"
#include "library/utils/Event.h"

namespace Korvale::Engine
{
class Camera;
class Image;
class Widget;
} // namespace Korvale::Engine

namespace Korvale::Tavrine::Game::Level
{
class LevelProgressDescription;
}

namespace Korvale::Library::Scene::UI
{
class ImageButtonController;
}

namespace Korvale::Tavrine::Game::General
{
class LoadedGame;
}

namespace Korvale::Tavrine::Game::Scene::UI
{

class EnergyController;
class IGameProgressController;
class IProgressTextController;

class GameUIController final : public Library::Scene::UI::CanvasController
{
public:
    struct Wiring
    {
        Library::Scene::UI::ImageButtonController* pauseButton = nullptr;
        Engine::Image* overlay = nullptr;
        EnergyController* energyController = nullptr;
        Engine::Camera* sceneCamera = nullptr;
        // Seconds of running play over which the overlay fades out; at most 0.001 hides it at once.
        float overlayDuration = 0.0F;
        // How far in front of the scene camera the progress bar is laid out.
        float uiPlaneCameraDistance = 0.0F;
        // Optional: the progress bar and the section number.
        IGameProgressController* gameProgressController = nullptr;
        IProgressTextController* progressTextController = nullptr;
        // The game being played.
        const General::LoadedGame* playedGame = nullptr;
    };

    // The pause button, overlay, energy bar and camera must be given (argument-null failures naming
    // them).
    explicit GameUIController(Wiring wiring);

    // Before Initialize: the progress bar and the section number, when the scene has them.
    void SetProgressControllers(IGameProgressController* gameProgressController,
                                IProgressTextController* progressTextController);

    // Needs the loaded level; follows its active section from now on.
    void Initialize();
    void PerformUpdate(bool isRunning);
    void Show() override;
    void Hide() override;

    Library::Utils::Event<>& PauseClicked() { return pauseClicked; }

    // What the progress bar lays itself out by.
    const Engine::Widget& PauseButtonWidget() const;
    Engine::Camera& SceneCamera() const { return *wiring.sceneCamera; }
    float UiPlaneCameraDistance() const { return wiring.uiPlaneCameraDistance; }

    bool IsOverlayDisappearing() const { return isOverlayDisapppearing; }
    Engine::Image& Overlay() const { return *wiring.overlay; }
    Library::Scene::UI::ImageButtonController& PauseButton() const { return *wiring.pauseButton; }

private:
    void HandleActiveSectionChanged(int newSectionIndex);

    Wiring wiring;
    Engine::Image* pauseButtonImage = nullptr;
    Level::LevelProgressDescription* levelProgress = nullptr;
    float overlayAlphaPerSecond = 0.0F;
    bool isOverlayDisapppearing = true;
    Library::Utils::Event<> pauseClicked;
};

} // namespace Korvale::Tavrine::Game::Scene::UI
