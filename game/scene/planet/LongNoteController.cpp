/*
 * Runs a long note as a row of borrowed bars and turns their results into the result of the note.
 * On entering the running state it takes bars from the pool and binds them at even beat steps. A
 * press or a power action matches one bar, which opens a hold through HandleBarMatched;
 * PerformUpdate then lets the hold match later bars as they come near enough. The counters kept in
 * HandleBarMatched and HandleBarFailed decide when the note as a whole is matched or failed, and
 * ResetToIdle gives the bars back.
 */
#include "game/scene/planet/LongNoteController.h"

#include "engine/scene/SceneObject.h"
#include "game/scene/planet/CircularStaffController.h"
#include "game/scene/planet/LongNoteBarController.h"
#include "game/scene/planet/reservoir/LongNoteBarsReservoir.h"
#include "library/utils/ExceptionUtils.h"

#include <algorithm>
#include <cmath>

namespace Korvale::Tavrine::Game::Scene::Planet
{

using Library::Utils::ExceptionUtils;
using Library::Utils::InvalidOperationException;

LongNoteController::LongNoteController(float collapseTimeRatio)
    : CircularNoteController(collapseTimeRatio)
{
    // Room is made up front, so that a row of up to 100 bars does not reallocate the vector during
    // play.
    noteBars.reserve(INITIAL_BARS_CAPACITY);
}

void LongNoteController::Initialize(Reservoir::LongNoteBarsReservoir* reservoir)
{
    ExceptionUtils::AssertArgumentNotNull(reservoir, "noteBarsReservoir");
    noteBarsReservoir = reservoir;
    // The bars move under the note while it runs.
    Owner().ReserveChildren(Owner().ChildCount() + INITIAL_BARS_CAPACITY);
    CircularNoteController::Initialize();
}

int LongNoteController::CalculateBarsCount(const CircularStaffController& noteStaff, const Note& note)
{
    // nearbyint rounds halves to even in the default rounding mode.
    const float bars = std::nearbyint(note.duration / noteStaff.LongNoteBarBeatSpan());
    // With a span of 0.25, a duration of 0.1 gives 0.4, which rounds to 0 and is raised to 1,
    // while 0.625 gives 2.5, which rounds to 2.
    return std::max(1, static_cast<int>(bars));
}

// Needs no note object, only the staff and the note's data. barsCountToFail covers the bars still
// to be reported, while barsCount is the total passed along with each report.
void LongNoteController::ForceFailLongNote(CircularStaffController& noteStaff, const Note& note,
                                           int noteIndex, int barsCountToFail, int barsCount)
{
    for (int i = 0; i < barsCountToFail; ++i)
    {
        noteStaff.HandleNoteLongBarFailed(note, noteIndex, barsCount);
    }
    ForceFailNote(noteStaff, note, noteIndex);
}

LongNoteBarController* LongNoteController::FirstUnresolvedBar() const
{
    return firstUnresolvedBarIndex < 0 ? nullptr
                                       : noteBars[static_cast<std::size_t>(firstUnresolvedBarIndex)];
}

void LongNoteController::UpdateFirstUnresolvedBarIndex()
{
    // -1 lasts until ResetToIdle puts the index back to 0. Until then the index only moves
    // forward, so bars already passed over are not looked at again.
    if (firstUnresolvedBarIndex < 0)
    {
        return;
    }
    // At beat 10 with a half span of 0.25 the edge is 9.75: a bar before it is passed over even if
    // it is still running.
    const double lateEdge = staff->BeatsElapsed() - staff->NoteFocusHalfBeatSpan();
    const int count = static_cast<int>(noteBars.size());
    int index = firstUnresolvedBarIndex;
    while (index < count)
    {
        const LongNoteBarController& bar = *noteBars[static_cast<std::size_t>(index)];
        if (bar.IsRunning() && bar.BeatPosition() >= lateEdge)
        {
            break;
        }
        ++index;
    }
    firstUnresolvedBarIndex = index < count ? index : -1;
}

// The side's touch as the staff reports it; actionInProgress instead tells whether this note has
// an open hold.
bool LongNoteController::SideHeld() const
{
    return staff->ActionInProgress();
}

// Searches from the front and not from firstUnresolvedBarIndex, because that index follows
// BeatsElapsed and may have passed a bar that is still within the window at JudgedBeat.
LongNoteBarController* LongNoteController::BarToJudge() const
{
    const double lateEdge = staff->JudgedBeat() - staff->NoteFocusHalfBeatSpan();
    for (LongNoteBarController* bar : noteBars)
    {
        if (bar->IsRunning() && bar->BeatPosition() >= lateEdge)
        {
            return bar;
        }
    }
    return nullptr;
}

void LongNoteController::ResolveElapsed()
{
    if (state != State::Running)
    {
        return;
    }
    for (LongNoteBarController* bar : noteBars)
    {
        bar->ResolveElapsed();
    }
    UpdateFirstUnresolvedBarIndex();
}

bool LongNoteController::IsSuitableForPowerAction() const
{
    const LongNoteBarController* bar = FirstUnresolvedBar();
    // The null test has to stay ahead of the focus test, which reads the bar. powerActionStarted
    // stays set until ResetToIdle, so a note that has had its power action is not suitable again.
    return CircularNoteController::IsSuitableForPowerAction() && bar != nullptr &&
           staff->IsFocusedOptimal(bar->BeatPosition()) && !powerActionStarted;
}

bool LongNoteController::IsFirstBarRunning() const
{
    return state == State::Running && !noteBars.empty() && noteBars.front()->IsRunning();
}

void LongNoteController::PerformStartAction()
{
    // During an open hold a press judges no bar, since ProceedAction is already matching them.
    if (state == State::Running && !actionInProgress)
    {
        if (LongNoteBarController* bar = BarToJudge())
        {
            bar->StartAction(false);
            if (bar->IsMatched())
            {
                UpdateFirstUnresolvedBarIndex();
            }
        }
    }
    // Checked after the press was judged, so a note of one bar may already be matched here. A
    // press while the first bar is in focus also turns a match made by power into the player's. A
    // note still running only remembers the press, and PerformUpdate forgets it on release.
    if (!noteBars.empty() && staff->IsFocused(noteBars.front()->BeatPosition()))
    {
        if (state == State::Matched)
        {
            matchType = MatchType::User;
        }
        else if (state == State::Running)
        {
            isContinousUserMatch = true;
        }
    }
}

// Without an open hold there must be an unresolved bar, and it must match at once; either failure
// throws with powerActionStarted already set.
void LongNoteController::PerformPowerActionStart()
{
    // Set before the bar is started, because HandleBarMatched refuses a match when the side is not
    // held and this flag is off.
    powerActionStarted = true;
    // An open hold needs no new bar to start it; the flag alone keeps it going after the player
    // lets go.
    if (actionInProgress)
    {
        return;
    }
    LongNoteBarController* bar = FirstUnresolvedBar();
    if (bar == nullptr)
    {
        throw InvalidOperationException("Power action cannot start without unresolved bar.");
    }
    bar->StartAction(true);
    if (!bar->IsMatched())
    {
        throw InvalidOperationException("Power action unexpected not-match.");
    }
    UpdateFirstUnresolvedBarIndex();
}

void LongNoteController::HandleBarMatched(CircularNoteBarController& matchedNoteBar)
{
    if (collapsing)
    {
        throw InvalidOperationException("When collapsing, matched note bar is not expected.");
    }
    if (!SideHeld() && !powerActionStarted)
    {
        throw InvalidOperationException(
            "Long note bar should not be matched when action is not in progress.");
    }
    // Only the first matched bar of a hold sets its distance and jump duration; later ones find
    // the hold open.
    if (!actionInProgress)
    {
        StartAction(matchedNoteBar);
    }
    ++resolvedNoteBarsCount;
    ++matchedNoteBarsCount;
    const int barsCount = static_cast<int>(noteBars.size());
    staff->HandleNoteLongBarMatched(*boundNote, boundNoteIndex, barsCount);
    // The note waits for all its bars. If 7 of 8 matched and one failed earlier, the last match
    // still ends the note as failed.
    if (resolvedNoteBarsCount == barsCount)
    {
        SetState(matchedNoteBarsCount == resolvedNoteBarsCount ? State::Matched : State::Failed);
    }
}

void LongNoteController::HandleBarFailed(CircularNoteBarController&)
{
    if (collapsing)
    {
        throw InvalidOperationException("When collapsing, failed note bar is not expected.");
    }
    ++resolvedNoteBarsCount;
    const int barsCount = static_cast<int>(noteBars.size());
    staff->HandleNoteLongBarFailed(*boundNote, boundNoteIndex, barsCount);
    // The bar that just failed rules out a full match, so the counts need no comparing.
    if (resolvedNoteBarsCount == barsCount)
    {
        SetState(State::Failed);
    }
}

void LongNoteController::StartAction(const CircularNoteBarController& firstMatchedBar)
{
    actionInProgress = true;
    // Measured from the press, so that the following bars are matched as far ahead of the edge as
    // the first one was when the player pressed.
    const double lateEdge = staff->JudgedBeat() - staff->NoteFocusHalfBeatSpan();
    // A bar at beat 10 with the edge at 9.75 gives 0.25. A bar already behind the edge gives 0,
    // never a negative distance, which is the value kept while no hold is open.
    matchStartBeatDistance = std::max(0.0, firstMatchedBar.BeatPosition() - lateEdge);
    matchJumpDuration = firstMatchedBar.JumpDuration();
}

void LongNoteController::ProceedAction(float deltaTime)
{
    // On the current staff the index is left as the last refresh set it, so a bar that has slipped
    // behind the edge since then can still be matched below. On any other staff such bars are
    // passed over first.
    if (!staff->CheckIfCurrent())
    {
        UpdateFirstUnresolvedBarIndex();
    }
    if (firstUnresolvedBarIndex >= 0)
    {
        const double lateEdge = staff->BeatsElapsed() - staff->NoteFocusHalfBeatSpan();
        for (std::size_t i = static_cast<std::size_t>(firstUnresolvedBarIndex); i < noteBars.size(); ++i)
        {
            LongNoteBarController& bar = *noteBars[i];
            if (!bar.IsRunning())
            {
                continue;
            }
            // Beats left until the bar is due. With the edge at 10 and a start distance of 0.25, a
            // bar at 10.5 waits another 0.25 beats, while one at 10.2 is 0.05 beats overdue and,
            // at 2 beats per second, begins its jump 0.025 seconds in.
            const double distance = bar.BeatPosition() - lateEdge - matchStartBeatDistance;
            if (distance > 0.0)
            {
                // Bars stand in rising beat order, so none after this one can be due either.
                break;
            }
            // The bar's own update adds this frame's time once more.
            bar.StartJumpRaw(static_cast<float>(-distance / staff->Bps()) - deltaTime, matchJumpDuration);
            // Matching the last open bar ends the note through HandleBarMatched, after which no
            // bar may be started.
            if (state != State::Running)
            {
                break;
            }
        }
    }
    UpdateFirstUnresolvedBarIndex();
}

// Closes the hold but leaves the bars and counters alone, so another press can open a new hold on
// the remaining bars with a distance of its own.
void LongNoteController::EndAction()
{
    actionInProgress = false;
    matchStartBeatDistance = -1.0;
    matchJumpDuration = 0.0F;
}

void LongNoteController::PerformUpdate(float deltaTime)
{
    CircularNoteController::PerformUpdate(deltaTime);
    // Letting go early matters once a power action has run: the finished note then counts as
    // matched by power.
    if (isContinousUserMatch && state == State::Running && !SideHeld())
    {
        isContinousUserMatch = false;
    }
    if (actionInProgress)
    {
        if (SideHeld() || powerActionStarted)
        {
            ProceedAction(deltaTime);
        }
        else
        {
            EndAction();
        }
    }
    // Has to follow ProceedAction, which took deltaTime off the start of each jump because this
    // loop adds it back.
    for (LongNoteBarController* bar : noteBars)
    {
        bar->PerformUpdate(deltaTime);
    }
    UpdateFirstUnresolvedBarIndex();
}

void LongNoteController::PerformPostCameraUpdate(const Engine::Camera& sceneCamera)
{
    for (LongNoteBarController* bar : noteBars)
    {
        bar->PerformPostCameraUpdate(sceneCamera);
    }
}

void LongNoteController::ForceFail()
{
    if (state != State::Running)
    {
        return;
    }
    const int barsCount = static_cast<int>(noteBars.size());
    // Bars that have reported are not failed twice: with 3 of 8 resolved, 5 are failed here. A
    // running note has at least one left, since the last report changes its state.
    const int unresolved = barsCount - resolvedNoteBarsCount;
    if (unresolved <= 0)
    {
        throw InvalidOperationException("Force fail cannot be performed - unexpected long note state.");
    }
    ForceFailLongNote(*staff, *boundNote, boundNoteIndex, unresolved, barsCount);
}

void LongNoteController::SwitchFromIdleToRunningState()
{
    CircularNoteController::SwitchFromIdleToRunningState();
    const int barsCount = CalculateBarsCount(*staff, *boundNote);
    const double span = staff->LongNoteBarBeatSpan();
    for (int i = 0; i < barsCount; ++i)
    {
        LongNoteBarController* bar = noteBarsReservoir->GetObject();
        bar->Owner().SetParent(Owner());
        noteBars.push_back(bar);
        // Just the last bar keeps its jump trail, so the row does not draw one for each bar.
        bar->SetJumpTrailSuspended(i < barsCount - 1);
        // A note at beat 16 with a span of 0.25 gets bars at 16, 16.25, 16.5 and so on.
        bar->Bind(this, boundNote->position + i * span);
    }
    UpdateFirstUnresolvedBarIndex();
}

void LongNoteController::SwitchFromRunningToMatchedState()
{
    CircularNoteController::SwitchFromRunningToMatchedState();
    // Power gets the credit only if it was used and the player was not holding since the first
    // bar.
    if (!powerActionStarted || isContinousUserMatch)
    {
        matchType = MatchType::User;
    }
    else
    {
        matchType = MatchType::Power;
    }
}

void LongNoteController::ResetToIdle()
{
    for (LongNoteBarController* bar : noteBars)
    {
        bar->Unbind();
        // Moves the bar back under the pool's object, so that it does not stay a child of this
        // note after its return.
        bar->Owner().SetParent(noteBarsReservoir->Owner());
        noteBarsReservoir->ReturnObject(bar);
    }
    noteBars.clear();
    actionInProgress = false;
    // Has to be 0 and not -1, which would make UpdateFirstUnresolvedBarIndex return at once for
    // the next note.
    firstUnresolvedBarIndex = 0;
    resolvedNoteBarsCount = 0;
    matchedNoteBarsCount = 0;
    matchStartBeatDistance = -1.0;
    matchJumpDuration = 0.0F;
    powerActionStarted = false;
    isContinousUserMatch = false;
    CircularNoteController::ResetToIdle();
}

} // namespace Korvale::Tavrine::Game::Scene::Planet
