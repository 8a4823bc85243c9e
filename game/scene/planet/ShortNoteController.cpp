/*
 * Lets a single bar decide the outcome of a short note: presses, elapsed time and updates go down
 * to the bar, and its match or failure comes back through the handlers and becomes the note's
 * state. Initialize must run first, since the other methods use the bar without checking for it.
 * The match type records whether the player or the power rule made the match.
 */
#include "game/scene/planet/ShortNoteController.h"

#include "engine/scene/SceneObject.h"
#include "game/scene/planet/CircularNoteBarController.h"
#include "game/scene/planet/CircularStaffController.h"
#include "library/utils/Exceptions.h"

namespace Korvale::Tavrine::Game::Scene::Planet
{

using Library::Utils::InvalidOperationException;

ShortNoteController::ShortNoteController(float collapseTimeRatio, Engine::SceneTemplate noteBarTemplate)
    : CircularNoteController(collapseTimeRatio)
    , barTemplate(std::move(noteBarTemplate))
{
}

void ShortNoteController::Initialize()
{
    Engine::SceneObject& barObject = barTemplate.Instantiate(Owner());
    bar = barObject.GetComponent<CircularNoteBarController>();
    if (bar == nullptr)
    {
        throw InvalidOperationException("Unable to initialize short note - its bar template builds no bar.");
    }
    bar->Initialize();
    CircularNoteController::Initialize();
}

bool ShortNoteController::IsFirstBarRunning() const
{
    return bar->IsRunning();
}

bool ShortNoteController::IsSuitableForPowerAction() const
{
    return CircularNoteController::IsSuitableForPowerAction() && staff->IsFocusedOptimal(*boundNote);
}

void ShortNoteController::PerformPowerActionStart()
{
    // Set before the bar acts, because the switch to the matched state turns every type except
    // Power into User.
    matchType = MatchType::Power;
    bar->StartAction(true);
    if (!bar->IsMatched())
    {
        throw InvalidOperationException("Power action unexpected not-match.");
    }
}

void ShortNoteController::ResolveElapsed()
{
    if (state == State::Running)
    {
        bar->ResolveElapsed();
    }
}

void ShortNoteController::PerformStartAction()
{
    // A press reaches the bar only while the note is running. On a note already matched by power
    // it changes just the match type, and in other states it does nothing.
    if (state == State::Running)
    {
        bar->StartAction(false);
    }
    else if (state == State::Matched && matchType == MatchType::Power)
    {
        // The player claimed a note that the power rule had matched.
        matchType = MatchType::User;
    }
}

void ShortNoteController::HandleBarMatched(CircularNoteBarController&)
{
    if (collapsing)
    {
        throw InvalidOperationException("When collapsing, matched note bar is not expected.");
    }
    // The note has no other bar to wait for, so this one's match settles it.
    SetState(State::Matched);
}

void ShortNoteController::HandleBarFailed(CircularNoteBarController&)
{
    if (collapsing)
    {
        throw InvalidOperationException("When collapsing, failed note bar is not expected.");
    }
    SetState(State::Failed);
}

void ShortNoteController::PerformPostCameraUpdate(const Engine::Camera& sceneCamera)
{
    bar->PerformPostCameraUpdate(sceneCamera);
}

void ShortNoteController::PerformUpdate(float deltaTime)
{
    CircularNoteController::PerformUpdate(deltaTime);
    bar->PerformUpdate(deltaTime);
}

void ShortNoteController::SeparateTrail(Engine::SceneObject& trailParent)
{
    bar->SeparateTrail(trailParent);
}

void ShortNoteController::SwitchFromIdleToRunningState()
{
    CircularNoteController::SwitchFromIdleToRunningState();
    // The bar is given this note and the note's position, so boundNote must be set before the
    // switch to running.
    bar->Bind(this, boundNote->position);
}

void ShortNoteController::SwitchFromRunningToMatchedState()
{
    CircularNoteController::SwitchFromRunningToMatchedState();
    if (matchType != MatchType::Power)
    {
        matchType = MatchType::User;
    }
}

void ShortNoteController::ResetToIdle()
{
    // The bar is released before the base class resets the note, the reverse of the order used
    // when the note starts running.
    bar->Unbind();
    CircularNoteController::ResetToIdle();
}

} // namespace Korvale::Tavrine::Game::Scene::Planet
