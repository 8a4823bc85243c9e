/*
 * Takes a note object through its play states and reports the outcome to the staff. Activation
 * binds the note, its index, its dynamic data and the staff together, and the return to rest
 * clears them together, so code that runs in between can follow the staff pointer. Each change of
 * state goes through SetState, which finds a hook in the transition table, runs it and then
 * commits the new state. The events for a match or a failure and the settling of power happen
 * inside those hooks. Collapsing is a flag with its own clock beside the state, not a state of its
 * own.
 */
#include "game/scene/planet/CircularNoteController.h"

#include "engine/scene/SceneObject.h"
#include "game/general/GameRuleSet.h"
#include "game/general/LoadedGame.h"
#include "game/general/PlayerStats.h"
#include "game/scene/planet/CircularStaffController.h"
#include "game/scene/planet/PlanetController.h"
#include "library/utils/ExceptionUtils.h"
#include "library/utils/StateTransitions.h"

#include <string>

namespace Korvale::Tavrine::Game::Scene::Planet
{
namespace
{

using Library::Utils::ExceptionUtils;
using Library::Utils::InvalidOperationException;

const General::IPowerRulesResolver& PowerRules(const CircularStaffController& staff)
{
    return staff.GetPlanetController()->PlayedGame().RuleSet()->PowerRulesResolver();
}

} // namespace

const char* CircularNoteController::ToString(State state)
{
    switch (state)
    {
    case State::NotInitialized:
        return "NotInitialized";
    case State::Idle:
        return "Idle";
    case State::Running:
        return "Running";
    case State::Matched:
        return "Matched";
    case State::Failed:
        return "Failed";
    }
    return "Unknown";
}

CircularNoteController::CircularNoteController(float ratio)
    : collapseTimeRatio(ratio)
{
}

void CircularNoteController::Initialize()
{
    SetState(State::Idle);
}

// The checks all come before the first write, so a refused call leaves an earlier binding intact.
// The fields are filled before the switch because the hook into the running state reads the note
// and the staff.
void CircularNoteController::Activate(const Note* noteToBind, int noteIndex,
                                      Level::NoteDynamicData* dynamicData, CircularStaffController* noteStaff)
{
    ExceptionUtils::AssertArgumentNotNull(noteToBind, "noteToBind");
    ExceptionUtils::AssertArgumentNotNull(dynamicData, "noteDynamicData");
    ExceptionUtils::AssertArgumentNotNull(noteStaff, "staff");
    if (boundNote != nullptr)
    {
        throw InvalidOperationException("Unable to activate - note already bound.");
    }
    boundNote = noteToBind;
    boundNoteIndex = noteIndex;
    noteDynamicData = dynamicData;
    staff = noteStaff;
    SetState(State::Running);
}

void CircularNoteController::Deactivate()
{
    if (boundNote == nullptr)
    {
        throw InvalidOperationException("Unable to deactivate - note not bound.");
    }
    // The hook depends on the state being left: a matched note settles its power before the reset,
    // while a running or failed one is just reset.
    SetState(State::Idle);
}

void CircularNoteController::PerformUpdate(float deltaTime)
{
    if (collapsing)
    {
        collapseTimeProgress += deltaTime;
    }
}

void CircularNoteController::RequireRunningForJudgement() const
{
    if (state != State::Running)
    {
        throw InvalidOperationException(std::string("State ") + ToString(state) +
                                        " is not valid for jump start resolve.");
    }
}

void CircularNoteController::StartAction()
{
    // Tested before the state, so a touch during a collapse is dropped silently, whereas a touch
    // on a note at rest is an error of the caller. Matched and failed notes still pass the touch
    // on to their kind.
    if (collapsing)
    {
        return;
    }
    if (state != State::Running && state != State::Matched && state != State::Failed)
    {
        throw InvalidOperationException(std::string("State ") + ToString(state) +
                                        " is not valid for action start.");
    }
    PerformStartAction();
}

bool CircularNoteController::IsSuitableForPowerAction() const
{
    // The state test has to come first: at rest the staff is null and PowerRules would follow it.
    return state == State::Running && PowerRules(*staff).IsNoteSuitableForPowerAction(noteDynamicData);
}

void CircularNoteController::StartPowerAction()
{
    if (IsSuitableForPowerAction())
    {
        PerformPowerActionStart();
    }
}

void CircularNoteController::StartCollapsing()
{
    if (state != State::Running && state != State::Matched)
    {
        throw InvalidOperationException("Unable to start collapsing when not in running and matched state.");
    }
    if (collapsing)
    {
        throw InvalidOperationException("Unable to start collapsing - note collapsing already started.");
    }
    collapsing = true;
    // ResetToIdle leaves this clock as it was, so each collapse has to rewind it here.
    collapseTimeProgress = 0.0F;
}

void CircularNoteController::ForceFail()
{
    // Matched and failed notes raise their event in the hook on the way into that state, so they
    // are passed over here. The state stays running, which means a second call would report the
    // failure again.
    if (state == State::Running)
    {
        ForceFailNote(*staff, *boundNote, boundNoteIndex);
    }
}

void CircularNoteController::ForceFailNote(CircularStaffController& noteStaff, const Note& note,
                                           int noteIndex)
{
    noteStaff.HandleNoteFailed(note, noteIndex);
}

CircularOrientation CircularNoteController::RealDirection() const
{
    const CircularOrientation direction = staff->DefaultDirection();
    if (!boundNote->invertedDirection)
    {
        return direction;
    }
    return direction == CircularOrientation::Clockwise ? CircularOrientation::CounterClockwise
                                                       : CircularOrientation::Clockwise;
}

float CircularNoteController::RelativeCollapseState() const
{
    if (!collapsing)
    {
        throw InvalidOperationException("Unable to get relative collapse state - not collapsing.");
    }
    // A duration of zero counts as a finished collapse and avoids the division. Nothing clamps the
    // result: 0.6 s into a collapse of 0.5 s gives 1.2.
    return collapseDuration > 0.0F ? collapseTimeProgress / collapseDuration : 1.0F;
}

bool CircularNoteController::HasPower() const
{
    // The dynamic data also serves as the test for a bound note: it is set and cleared together
    // with the staff, so the staff can be followed when it is not null.
    return noteDynamicData != nullptr && PowerRules(*staff).HasPower(noteDynamicData);
}

// Every switch a note allows and the hook that runs on the way; the kinds override the hooks.
struct CircularNoteController::Transitions
{
    using S = State;
    using Row = Library::Utils::StateTransition<State, void (CircularNoteController::*)()>;

    // Matched and Failed lead only to Idle, so a note cannot pass through both within one
    // activation.
    static constexpr Row ROWS[] = {
        {S::NotInitialized, S::Idle, &CircularNoteController::SwitchFromNotInitializedToIdleState},
        {S::Idle, S::Running, &CircularNoteController::SwitchFromIdleToRunningState},
        {S::Running, S::Matched, &CircularNoteController::SwitchFromRunningToMatchedState},
        {S::Running, S::Failed, &CircularNoteController::SwitchFromRunningToFailedState},
        {S::Running, S::Idle, &CircularNoteController::SwitchFromRunningToIdleState},
        {S::Matched, S::Idle, &CircularNoteController::SwitchFromMatchedToIdleState},
        {S::Failed, S::Idle, &CircularNoteController::SwitchFromFailedToIdleState},
    };
};

void CircularNoteController::SetState(State newState)
{
    // The hook runs while the state still holds the old value, and an exception thrown by it
    // leaves that value in place.
    const auto hook = Library::Utils::StateTransitions::Find(Transitions::ROWS, state, newState, &ToString);
    if (hook != nullptr)
    {
        (this->*hook)();
    }
    CommitNewState(newState);
}

void CircularNoteController::CommitNewState(State newState)
{
    state = newState;
}

void CircularNoteController::SwitchFromNotInitializedToIdleState()
{
    Owner().SetActive(false);
}

void CircularNoteController::SwitchFromIdleToRunningState()
{
    if (boundNote == nullptr)
    {
        throw InvalidOperationException("Unable to switch to running state - note not bound.");
    }
    // Beats divided by beats per second give seconds: 4 beats at 2 per second with a ratio of 0.25
    // make 0.5 s. It is worked out at each activation because the next note may come with another
    // staff.
    collapseDuration = static_cast<float>(staff->BackBeats() / staff->Bps()) * collapseTimeRatio;
    Owner().SetActive(true);
}

void CircularNoteController::SwitchFromRunningToMatchedState()
{
    staff->HandleNoteMatched(*boundNote, boundNoteIndex);
}

void CircularNoteController::SwitchFromRunningToFailedState()
{
    staff->HandleNoteFailed(*boundNote, boundNoteIndex);
}

void CircularNoteController::SwitchFromRunningToIdleState()
{
    ResetToIdle();
}

void CircularNoteController::SwitchFromMatchedToIdleState()
{
    if (matchType != MatchType::NA)
    {
        // Has to precede the reset, which clears the match type, the dynamic data and the staff
        // that this call uses.
        PowerRules(*staff).ResolvePower(matchType == MatchType::Power, noteDynamicData);
    }
    ResetToIdle();
}

void CircularNoteController::SwitchFromFailedToIdleState()
{
    ResetToIdle();
}

// Clearing boundNote is what lets Activate accept the next note. Whatever still needs the staff or
// the note's data must use it before this runs.
void CircularNoteController::ResetToIdle()
{
    collapsing = false;
    matchType = MatchType::NA;
    noteDynamicData = nullptr;
    boundNoteIndex = -1;
    staff = nullptr;
    boundNote = nullptr;
    Owner().SetActive(false);
}

} // namespace Korvale::Tavrine::Game::Scene::Planet
