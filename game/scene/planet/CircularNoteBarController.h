#pragma once

// The drawn block of a note on the planet's rim; a short note has one, a long note a row of them. It
// places itself on the circle from its staff's rotation, grows as it approaches, fades once it has
// passed, collides with the gizmo when its beat falls behind the late edge of the timing window (the
// note's failure), jumps over the gizmo on a match and hops on a touch that came too early. An
// exploded bar is thrown off by a physics impulse. Its object also carries a rigid body, a drawable
// and the jump controller, and as children a trail and a glow.

#include "engine/core/Vector.h"
#include "engine/scene/Component.h"
#include "game/level/LevelSection.h"
#include "game/scene/planet/JumpType.h"

#include <random>

namespace Korvale::Engine
{
class Camera;
class MeshRenderer;
class RigidBody;
} // namespace Korvale::Engine

namespace Korvale::Tavrine::Game::Scene::Planet
{

class CircularNoteController;
class CircularNoteJumpController;
class CircularStaffController;
class NoteBarGlowController;
class NoteBarTrailController;

class CircularNoteBarController : public Engine::Component
{
public:
    static constexpr float OUTLINE_SCALE_COMP_COEF = 1.45F;
    static constexpr float EXPLODE_NORM_DENOM = 65.0F;
    static constexpr float DEFAULT_MAX_Z_SHIFT = 0.15F;

    enum class State
    {
        NotInitialized = 0,
        Idle = 1,
        Running = 2,
        Matched = 3,
        Exploded = 4,
    };

    // Tuning values of the scene.
    struct Settings
    {
        // The scale of a bar where it enters at the front edge of its staff.
        Engine::Vector3 minimalScale{0.1F, 0.1F, 0.1F};
        float matchedFadeCoef = 1.0F;
        // Ranges of the explosion's impulse and of the point it acts on (relative to the bar's size).
        Engine::Vector3 collisionForceMin;
        Engine::Vector3 collisionForceMax;
        Engine::Vector3 collisionRelativeCenterMin;
        Engine::Vector3 collisionRelativeCenterMax;
        float maxZShift = DEFAULT_MAX_Z_SHIFT;
        // Seeds the bar's own draws of the explosion, so a run is repeatable.
        unsigned int randomSeed = 1;
    };

    // The colours of the bar for this frame; one holder is reused.
    struct StateAppearanceDataHolder
    {
        Engine::Color noteColor;
        Engine::Color outlineColor;

        // The note colour, its alpha scaled by powerNoteColorCoef when the note has power.
        Engine::Color GetFinalNoteColor(const Level::LevelSection::SideAppearanceConfig& appearanceConfig,
                                        bool hasPower) const;
    };

    static const char* ToString(State state);

    explicit CircularNoteBarController(Settings settings);

    // Once: remembers the full size, finds its parts and goes to rest.
    virtual void Initialize();
    virtual void Bind(CircularNoteController* noteController, double beatPosition);
    virtual void Unbind();

    // A touch (or the power rule) reached the bar; acts only while running.
    void StartAction(bool isPowerAction);
    void PerformUpdate(float deltaTime);
    // After the frame's presses: a running bar behind the window's late edge collides with the gizmo.
    void ResolveElapsed();
    void PerformPostCameraUpdate(const Engine::Camera& sceneCamera);
    // Moves the trail under trailParent, once, when the note pools are filled.
    void SeparateTrail(Engine::SceneObject& trailParent);

    CircularNoteController* NoteController() const { return noteController; }
    CircularStaffController* Staff() const { return staff; }
    double BeatPosition() const { return beatPosition; }
    float AngleDeg() const;
    State GetState() const { return state; }
    bool IsRunning() const { return state == State::Running; }
    bool IsMatched() const { return state == State::Matched; }
    float JumpDuration() const;
    void SetJumpTrailSuspended(bool suspended);
    Engine::Vector3 OriginalScale() const { return originalScale; }
    CircularNoteJumpController& Jump() const { return *jumpController; }
    Engine::RigidBody& Body() const { return *body; }
    NoteBarTrailController* Trail() const { return trailController; }
    // 0 where the bar enters at the front edge, 1 when its beat is reached: how far it is on its way
    // to the gizmo, by which the rules fade it.
    virtual float GetRelativeFrontPosition() const;

protected:
    // The allowed switches with their hooks, a table beside SetState.
    struct Transitions;

    void SetState(State newState);
    virtual void CommitNewState(State newState);
    virtual void SwitchFromNotInitializedToIdleState();
    virtual void SwitchFromRunningToIdleState();
    virtual void SwitchFromMatchedToIdleState();
    virtual void SwitchFromExplodedToIdleState();
    virtual void SwitchFromIdleToRunningState();
    virtual void SwitchFromRunningToMatchedState();
    virtual void SwitchFromRunningToExplodedState();
    // 1 at its beat, falling to 0 when it is the back span behind.
    virtual float GetRelativeBackPosition() const;
    virtual void ApplyScaledScale(Engine::Vector3 newLocalScale);
    virtual Engine::Vector3 GetScaleInRunningState(float relativeFrontPos) const;
    virtual Engine::Vector3 GetScaleInMatchedState(float relativeBackPos) const;
    virtual void UpdateScaleMultiplier(float jumpShift);

    // The staff's verdict on a touch of this bar, when the bar's motion is at rest to take one.
    JumpType JudgeTouch(bool checkEnergy) const;
    void UpdateTransform();
    void ResolveAppearance(State newState);
    void ApplyAppearnce(const StateAppearanceDataHolder& stateAppearanceData);
    void ExplodeBody();
    void StabilizeBody();
    void ResolveJumpTrail(float relativeBackPos);
    void RecalculateCenterCentralDistance();
    void CalculateBaseAngle();
    void ResetToIdle();
    bool HasPower() const;

    Settings settings;
    StateAppearanceDataHolder appearanceData;
    Engine::Vector3 originalScale{1, 1, 1};
    float scaleMultiplier = 1.0F;
    State state = State::NotInitialized;
    CircularNoteController* noteController = nullptr;
    CircularStaffController* staff = nullptr;
    const Level::LevelSection::SideAppearanceConfig* apperanceConfig = nullptr;
    float centerCentralDistance = 0.0F;
    double beatPosition = 0.0;
    float baseAngleDeg = 0.0F;
    float zShift = 0.0F;
    float jumpZRotDeg = 0.0F;
    Engine::RigidBody* body = nullptr;
    Engine::MeshRenderer* drawable = nullptr;
    NoteBarTrailController* trailController = nullptr;
    NoteBarGlowController* glowController = nullptr;
    CircularNoteJumpController* jumpController = nullptr;
    std::minstd_rand random;
};

} // namespace Korvale::Tavrine::Game::Scene::Planet
