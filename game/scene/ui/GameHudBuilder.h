#pragma once

// Builds the game scene's screens: each function turns the given object into one screen (its
// canvas, its controller and the object tree under it), laid out for any screen shape and tuned by
// the kit. The caller keeps the controller it gets back, initialises it and wires its events. The
// buttons take touches through the scene's Engine::UiEventSystem, which the scene's controller
// updates each frame before its game controls.

#include "engine/scene/SceneTemplate.h"

namespace Korvale::Engine
{
class Camera;
class SceneObject;
} // namespace Korvale::Engine

namespace Korvale::Tavrine::Game::Scene::Audio
{
class GameAudioManager;
}

namespace Korvale::Tavrine::Common::UI
{
class HudKit;
}

namespace Korvale::Tavrine::Game::General
{
class LoadedGame;
}

namespace Korvale::Tavrine::Game::Scene::UI
{

class ErrorMenuController;
class FinishMenuController;
class GameMenuController;
class GameResumeUIController;
class GameUIController;

class GameHudBuilder
{
public:
    // Drawing order of the screens over the screen; the finish screen is drawn by the scene camera,
    // below all of them.
    static constexpr int HUD_SORTING_ORDER = 10;
    static constexpr int COUNTDOWN_SORTING_ORDER = 20;
    static constexpr int GAME_MENU_SORTING_ORDER = 30;
    static constexpr int FINISH_MENU_SORTING_ORDER = 40;
    static constexpr int ERROR_MENU_SORTING_ORDER = 50;

    // The section number's object under the HUD, for the progress text to show itself in.
    static constexpr const char* SECTION_NUMBER_NAME = "SectionNumber";
    // The progress bar's object, at the scene's root.
    static constexpr const char* PROGRESS_BAR_NAME = "ProgressBar";
    static constexpr const char* EFFECTS_CAMERA_NAME = "RewardEffectsCamera";

    static GameUIController& BuildGameUI(Engine::SceneObject& root, const Common::UI::HudKit& kit,
                                         const General::LoadedGame& playedGame, Engine::Camera& sceneCamera);
    static GameMenuController& BuildGameMenu(Engine::SceneObject& root, const Common::UI::HudKit& kit,
                                             const General::LoadedGame& playedGame);
    static GameResumeUIController& BuildResumeUI(Engine::SceneObject& root, const Common::UI::HudKit& kit,
                                                 const General::LoadedGame& playedGame);
    static ErrorMenuController& BuildErrorMenu(Engine::SceneObject& root, const Common::UI::HudKit& kit,
                                               const General::LoadedGame& playedGame);
    // The finish screen, drawn by the scene camera on its interface plane. Its reward bursts are made
    // under `effectsRoot`, an object outside every canvas with no transform of its own, and drawn
    // over the screen by an effects camera made under the scene camera's object, which sees only
    // the depths around the bursts.
    static FinishMenuController& BuildFinishMenu(Engine::SceneObject& root, Engine::SceneObject& effectsRoot,
                                                 const Common::UI::HudKit& kit,
                                                 const General::LoadedGame& playedGame,
                                                 Engine::Camera& sceneCamera,
                                                 Audio::GameAudioManager& gameAudioManager);
    // The burst of a star or tick: an AppearEffectController with its four particle systems.
    static Engine::SceneTemplate AppearEffectTemplate(const Common::UI::HudKit& kit);
};

} // namespace Korvale::Tavrine::Game::Scene::UI
