#pragma once

// The pause menu: resume, restart, return to the menu and, for developers, the statistics overlay;
// the diamonds collected so far; and a loading look while the next scene loads.

#include "game/level/LevelSpecification.h"
#include "library/scene/ui/CanvasController.h"
#include "library/utils/Event.h"

#include <memory>

namespace Korvale::Engine
{
class Image;
class Material;
class SceneObject;
class Text;
} // namespace Korvale::Engine

namespace Korvale::Library::Scene::UI
{
class ImageButtonController;
}

namespace Korvale::Tavrine::Game::Scene::UI
{

class DiamondsCounterController;

class GameMenuController final : public Library::Scene::UI::CanvasController
{
public:
    struct Wiring
    {
        Engine::SceneObject* loadingPanel = nullptr;
        Engine::SceneObject* normalPanel = nullptr;
        Library::Scene::UI::ImageButtonController* restartButton = nullptr;
        Library::Scene::UI::ImageButtonController* resumeButton = nullptr;
        Library::Scene::UI::ImageButtonController* returnToMenuButton = nullptr;
        Library::Scene::UI::ImageButtonController* debugStatsButton = nullptr;
        DiamondsCounterController* diamondsCounterController = nullptr;
        Engine::Text* pausedText = nullptr;
        Engine::Text* loadingText = nullptr;
    };

    // Every part must be given (argument-null failures naming the first missing one).
    explicit GameMenuController(Wiring wiring);

    // Argument-null failures naming `appearanceConfig` or `uiMaterial`. The statistics button is
    // shown only when the developer overlay is enabled.
    void Initialize(const Level::LevelSpecification::AppearanceConfig* appearanceConfig,
                    std::shared_ptr<Engine::Material> uiMaterial, bool debugStatsEnabled = false);
    // Shows the menu with the diamonds collected so far.
    void Show() override;
    void SwitchToLoading();

    Library::Utils::Event<>& ResumeClicked() { return resumeClicked; }
    Library::Utils::Event<>& RestartClicked() { return restartClicked; }
    Library::Utils::Event<>& ReturnToMenuClicked() { return returnToMenuClicked; }
    Library::Utils::Event<>& DebugStatsClicked() { return debugStatsClicked; }

    const Wiring& Parts() const { return wiring; }

private:
    Wiring wiring;
    Engine::Image* normalPanelImage = nullptr;
    Engine::Image* loadingPanelImage = nullptr;
    Library::Utils::Event<> resumeClicked;
    Library::Utils::Event<> restartClicked;
    Library::Utils::Event<> returnToMenuClicked;
    Library::Utils::Event<> debugStatsClicked;
};

} // namespace Korvale::Tavrine::Game::Scene::UI
