#pragma once

// What lies behind the menu's screens: for now the camera's background in the selected level's menu
// colour, blended from one level's colour to the next while the player browses, and the visibility
// of the menu's notes, which fades out when a level starts (the menu waits for that fade before it
// loads the game). The notes themselves and the gradient come with the menu's decorations.

#include "engine/core/Vector.h"
#include "engine/scene/Component.h"
#include "library/utils/LinearFloatChanger.h"

namespace Korvale::Engine
{
class Camera;
class IFrameClock;
} // namespace Korvale::Engine

namespace Korvale::Tavrine::Game::Level
{
class LevelSpecification;
}

namespace Korvale::Tavrine::Menu
{

class MenuAppearanceManager;

class MenuEnvironmentController final : public Engine::Component
{
public:
    struct Settings
    {
        // Seconds the notes take to fade out when a level starts; above 0.001.
        float notesDisappearanceDuration = 0.5F;
    };

    // Argument-null failure naming `sceneCamera`; an argument-out-of-range failure naming
    // `notesDisappearanceDuration` for a duration of 0.001 s or less.
    MenuEnvironmentController(Settings settings, Engine::Camera* sceneCamera,
                              const Engine::IFrameClock& clock);

    // The notes are fully visible.
    void Initialize();
    // Once per frame: the notes' fade.
    void PerformUpdate();

    // Takes the current level's colours at once, as where the next transition starts.
    void UpdateAppearance(MenuAppearanceManager& menuAppearanceManager);
    // The next transition starts from the colours shown now, even halfway through another one.
    void StartTransition();
    // Blends from where the transition started to the target level's colours; the progress is
    // clamped to 0..1. A missing target is an argument-null failure naming `target`.
    void UpdateTransition(float relativeProgress, const Game::Level::LevelSpecification* target);
    void StartNotesFadeOut();

    float FadeOutDuration() const { return settings.notesDisappearanceDuration; }
    Engine::Color BackColor() const { return solidColor; }
    float NotesVisibility() const { return notesVisibilityChanger.CurrentValue(); }

private:
    void WriteColors();

    Settings settings;
    Engine::Camera* sceneCamera;
    const Engine::IFrameClock& clock;
    Library::Utils::LinearFloatChanger notesVisibilityChanger;
    Engine::Color solidBaseColor;
    Engine::Color solidColor;
};

} // namespace Korvale::Tavrine::Menu
