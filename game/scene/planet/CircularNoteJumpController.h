#pragma once

// The jump and hop motion of a note bar, a component on the bar's object: a match makes the bar jump
// over its gizmo and land as far beyond it; a touch that came too early makes it hop and costs
// energy, and a second touch late in the hop is retried when the hop ends. It is active exactly while
// its bar is bound.

#include "engine/scene/Component.h"
#include "game/scene/planet/JumpType.h"

namespace Korvale::Tavrine::Game::Scene::Planet
{

class CircularNoteBarController;

class CircularNoteJumpController final : public Engine::Component
{
public:
    // A hop never lasts longer than the staff needs to turn this far.
    static constexpr float MAX_HOP_ANGLE_DEG = 12.0F;

    enum class State
    {
        Idle = 0,
        Hop = 1,
        Jump = 2,
    };

    // Tuning values of the scene.
    struct Settings
    {
        float hopDuration = 0.3F;
        float hopAmplitude = 0.2F;
        // Share of a hop from which a second touch is kept and retried when the hop ends.
        float nextJumpTolerance = 0.5F;
        float matchJumpAmplitude = 0.6F;
        bool jumpRotateY = false;
        bool jumpRotateZ = false;
    };

    static const char* ToString(State state);

    explicit CircularNoteJumpController(Settings settings);

    void Initialize(CircularNoteBarController* noteBar);
    void Activate();
    void Deactivate();
    // Back to rest, whatever runs.
    void Cancel();
    // A touch with the staff's verdict on it, which counts only at rest: true when it is a match and the
    // jump began. During a hop a touch late enough is kept instead.
    bool StartAction(JumpType verdict);
    // A jump already under way: progress and duration in seconds.
    void StartRaw(float initJumpProgress, float jumpDuration);
    // True when a hop ended with a touch kept: the bar has it judged again.
    bool PerformUpdate(float deltaTime);
    // Lifts and turns the bar's object for the current motion; the lift is returned and the turn about
    // the view or up axis, when there is one, written to extraRotationDeg.
    float ApplyTransform(float& extraRotationDeg);

    State GetState() const { return state; }
    bool IsActive() const { return active; }
    float JumpDuration() const { return jumpDuration; }
    float RealHopDuration() const { return realHopDuration; }
    float HopRelativeProgress() const { return hopRelativeProgress; }
    float JumpRelativeProgress() const { return jumpRelativeProgress; }
    bool MarkedForNext() const { return markedForNext; }

private:
    // The allowed switches with their hooks, a table beside SetState.
    struct Transitions;

    void SetState(State newState);
    void RequireActive() const;
    void RecalculateJumpDuration();
    void SpendHopEnergy();
    void ResetProgress();

    Settings settings;
    CircularNoteBarController* noteBar = nullptr;
    bool active = false;
    State state = State::Idle;
    float realHopDuration = 0.0F;
    float hopProgress = 0.0F;
    float hopRelativeProgress = 0.0F;
    float jumpDuration = 0.0F;
    float jumpProgress = 0.0F;
    float jumpRelativeProgress = 0.0F;
    bool markedForNext = false;
};

} // namespace Korvale::Tavrine::Game::Scene::Planet
