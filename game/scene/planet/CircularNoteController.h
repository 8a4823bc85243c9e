#pragma once

// A pooled scene object that stands for one note of a circular staff while the note is on screen: it
// holds the note's play state, turns a touch or a power action into an action on its bar or bars,
// decides whether a match was the player's own or the power rule's, raises the staff's note events,
// and collapses with a canceled cycle. Short notes own one bar; long notes borrow a row of them.

#include "engine/scene/Component.h"
#include "game/level/StaffData.h"
#include "game/scene/planet/CircularOrientation.h"

namespace Korvale::Engine
{
class Camera;
}

namespace Korvale::Tavrine::Game::Level
{
struct NoteDynamicData;
}

namespace Korvale::Tavrine::Game::Scene::Planet
{

class CircularNoteBarController;
class CircularStaffController;

class CircularNoteController : public Engine::Component
{
public:
    using Note = Level::StaffData::Note;

    enum class State
    {
        NotInitialized = 0,
        Idle = 1,
        Running = 2,
        Matched = 3,
        Failed = 4,
    };

    enum class MatchType
    {
        NA = 0,
        User = 1,
        Power = 2,
    };

    static const char* ToString(State state);

    // Once, when the pool is filled: the object goes to rest, hidden.
    virtual void Initialize();
    // Binds the note and shows the object running.
    virtual void Activate(const Note* noteToBind, int noteIndex, Level::NoteDynamicData* noteDynamicData,
                          CircularStaffController* staff);
    // Back to rest, unbound and hidden.
    virtual void Deactivate();
    virtual void PerformUpdate(float deltaTime);
    // Invalid-operation failure unless the note runs: only a running note's bars are judged.
    void RequireRunningForJudgement() const;
    // A power action holds the note's bars as a held side does.
    virtual bool PowerActionRunning() const { return false; }
    // After the frame's presses: bars behind the window's late edge explode.
    virtual void ResolveElapsed() = 0;
    // The player's touch reached this note.
    virtual void StartAction();
    virtual bool IsSuitableForPowerAction() const;
    virtual bool IsFirstBarRunning() const = 0;
    virtual void PerformPowerActionStart() = 0;
    // Called by a bar when it becomes matched / explodes.
    virtual void HandleBarMatched(CircularNoteBarController& matchedNoteBar) = 0;
    virtual void HandleBarFailed(CircularNoteBarController& failedNoteBar) = 0;
    virtual void PerformPostCameraUpdate(const Engine::Camera& sceneCamera) = 0;
    virtual void StartCollapsing();
    // Fails whatever is still unresolved, without a change of state: the staff unbinds a running note.
    virtual void ForceFail();

    // A power action when the note is suitable for one.
    void StartPowerAction();

    State GetState() const { return state; }
    MatchType GetMatchType() const { return matchType; }
    bool IsRunning() const { return state == State::Running; }
    bool IsCollapsing() const { return collapsing; }
    bool IsCollapsed() const { return collapseDuration <= collapseTimeProgress; }
    // The staff's direction, reversed for an inverted note.
    CircularOrientation RealDirection() const;
    const Note* BoundNote() const { return boundNote; }
    int BoundNoteIndex() const { return boundNoteIndex; }
    Level::NoteDynamicData* DynamicNoteData() const { return noteDynamicData; }
    CircularStaffController* Staff() const { return staff; }
    // 0 … 1 (not clamped) of the collapse; only while collapsing.
    float RelativeCollapseState() const;
    // The power rules give the bound note power.
    bool HasPower() const;

protected:
    // collapseTimeRatio: share of the staff's back span that a collapse takes, a scene value.
    explicit CircularNoteController(float collapseTimeRatio);

    // The allowed switches with their hooks, a table beside SetState.
    struct Transitions;

    void SetState(State newState);
    virtual void CommitNewState(State newState);
    virtual void SwitchFromNotInitializedToIdleState();
    virtual void SwitchFromRunningToIdleState();
    virtual void SwitchFromMatchedToIdleState();
    virtual void SwitchFromFailedToIdleState();
    virtual void SwitchFromIdleToRunningState();
    virtual void SwitchFromRunningToMatchedState();
    virtual void SwitchFromRunningToFailedState();
    // What every return to rest does: the kinds let go of their bars first.
    virtual void ResetToIdle();
    virtual void PerformStartAction() = 0;

    static void ForceFailNote(CircularStaffController& staff, const Note& note, int noteIndex);

    float collapseTimeRatio;
    CircularStaffController* staff = nullptr;
    const Note* boundNote = nullptr;
    int boundNoteIndex = -1;
    Level::NoteDynamicData* noteDynamicData = nullptr;
    State state = State::NotInitialized;
    MatchType matchType = MatchType::NA;
    bool collapsing = false;
    float collapseDuration = 0.0F;
    float collapseTimeProgress = 0.0F;
};

} // namespace Korvale::Tavrine::Game::Scene::Planet
