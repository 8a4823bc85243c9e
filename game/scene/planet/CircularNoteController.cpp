#include "game/scene/planet/CircularNoteController.h"

#include "engine/scene/SceneObject.h"
#include "game/general/GameRuleSet.h"
#include "game/general/LoadedGame.h"
#include "game/general/PlayerStats.h"
#include "game/scene/planet/CircularStaffController.h"
#include "game/scene/planet/PlanetController.h"
#include "library/utils/ExceptionUtils.h"

#include <string>

namespace Korvale::Tavrine::Game::Scene::Planet
{
namespace
{

using Library::Utils::ArgumentException;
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
    SetState(State::Idle);
}

void CircularNoteController::PerformUpdate(float deltaTime)
{
    if (collapsing)
    {
        collapseTimeProgress += deltaTime;
    }
}

JumpType CircularNoteController::ResolveJumpType(const CircularNoteBarController&, bool checkEnergy)
{
    if (collapsing ||
        (checkEnergy && !staff->GetPlanetController()->PlayedGame().PlayerStats().HasMatchEnergy()))
    {
        return JumpType::None;
    }
    if (state != State::Running)
    {
        throw InvalidOperationException(std::string("State ") + ToString(state) +
                                        " is not valid for jump start resolve.");
    }
    return staff->ResolveJumpType(*this);
}

void CircularNoteController::StartAction()
{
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
    collapseTimeProgress = 0.0F;
}

void CircularNoteController::ForceFail()
{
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
    return collapseDuration > 0.0F ? collapseTimeProgress / collapseDuration : 1.0F;
}

bool CircularNoteController::HasPower() const
{
    return noteDynamicData != nullptr && PowerRules(*staff).HasPower(noteDynamicData);
}

void CircularNoteController::SetState(State newState)
{
    const State old = state;
    if (old == State::NotInitialized && newState == State::Idle)
    {
        SwitchFromNotInitializedToIdleState();
    }
    else if (old == State::Idle && newState == State::Running)
    {
        SwitchFromIdleToRunningState();
    }
    else if (old == State::Running && newState == State::Matched)
    {
        SwitchFromRunningToMatchedState();
    }
    else if (old == State::Running && newState == State::Failed)
    {
        SwitchFromRunningToFailedState();
    }
    else if (old == State::Running && newState == State::Idle)
    {
        SwitchFromRunningToIdleState();
    }
    else if (old == State::Matched && newState == State::Idle)
    {
        SwitchFromMatchedToIdleState();
    }
    else if (old == State::Failed && newState == State::Idle)
    {
        SwitchFromFailedToIdleState();
    }
    else
    {
        throw ArgumentException(std::string("Unable to switch from state ") + ToString(old) + " to state " +
                                ToString(newState) + ".");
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
        PowerRules(*staff).ResolvePower(matchType == MatchType::Power, noteDynamicData);
    }
    ResetToIdle();
}

void CircularNoteController::SwitchFromFailedToIdleState()
{
    ResetToIdle();
}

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
