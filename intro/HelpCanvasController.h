#pragma once

// The screen before the first game in each of the harder modes: shows the one panel that explains
// the chosen mode, in the level's colours, and records at once that it has been shown, so that it
// comes once per mode even when the player leaves the game on it. The start button (or the back key)
// opens the game.

#include "engine/core/Task.h"
#include "engine/scene/Scene.h"
#include "library/scene/ui/CanvasController.h"
#include "library/utils/Event.h"

#include <memory>
#include <vector>

namespace Korvale::Engine
{
class Image;
class Material;
class Text;
struct EngineContext;
} // namespace Korvale::Engine

namespace Korvale::Library::Scene::UI
{
class ImageButtonController;
}

namespace Korvale::Tavrine::Common
{
class Services;
}

namespace Korvale::Tavrine::TutorialIntro
{

class HelpCanvasController final : public Library::Scene::UI::CanvasController, public Engine::IFrameUpdater
{
public:
    static constexpr const char* NEXT_SCENE_NAME = "GameScene";
    static constexpr const char* GAME_NOT_SET_TEXT = "Game mode help not available when game is not set.";
    static constexpr const char* INVALID_MODE_TEXT = "Invalid game mode.";

    struct Wiring
    {
        Common::Services* services = nullptr;
        Engine::Image* overlayPanel = nullptr;
        Engine::Image* nonSustainedHelpPanel = nullptr;
        Engine::Image* blindSustainedHelpPanel = nullptr;
        Engine::Image* perfectHelpPanel = nullptr;
        Library::Scene::UI::ImageButtonController* startButton = nullptr;
        // In the level's text colour.
        std::vector<Engine::Text*> texts;
        // In the level's interface material.
        std::vector<Engine::Image*> images;
        std::shared_ptr<Engine::Material> uiMaterial;
        // The panels' drawings: in the level's foreground colour, each keeping its own opacity.
        std::vector<Engine::Image*> pictures;
    };

    // Missing wiring is an argument-null failure naming it. Applies the engine settings and
    // completes the services' start-up when the scene is opened directly.
    HelpCanvasController(Engine::EngineContext& context, Wiring wiring);

    // Before the first frame: an invalid-operation failure when no game is set or its mode has no
    // help; otherwise shows the mode's panel and stores that it has been seen.
    void Start();
    void PerformFrameUpdate() override;
    void HandleStart();

    bool NextSceneRequested() const { return nextSceneRequested; }

private:
    void UpdateAppearance();
    void ShowModePanel();
    Engine::Task LoadNextScene();

    Engine::EngineContext& context;
    Wiring wiring;
    Library::Utils::Event<> startClicked;
    bool nextSceneRequested = false;
};

} // namespace Korvale::Tavrine::TutorialIntro
