// The switches a note and its bar allow: each allowed one runs its own hook before the state changes,
// every other one fails naming both states and leaves the state as it was. The note and the bar stand
// outside any scene; their hooks only record that they ran.

#include "game/scene/planet/CircularNoteBarController.h"
#include "game/scene/planet/CircularNoteController.h"
#include "library/utils/Exceptions.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace Korvale::Tavrine::Game::Scene::Planet::Testing
{
namespace
{

// A note whose hooks write down their names instead of acting, so that the choice made by the real
// SetState can be read afterwards. The remaining overrides do nothing and leave no record.
class ProbeNote final : public CircularNoteController
{
public:
    ProbeNote()
        : CircularNoteController(1.0F)
    {
    }

    // The starting state is written straight into the field, which runs no hook and no check. Any
    // state can thus be a start without walking the note there first, and only the switch to the
    // second state goes through SetState.
    void Switch(State from, State to)
    {
        state = from;
        SetState(to);
    }

    bool IsFirstBarRunning() const override { return false; }
    void PerformPowerActionStart() override {}
    void HandleBarMatched(CircularNoteBarController&) override {}
    void HandleBarFailed(CircularNoteBarController&) override {}
    void PerformPostCameraUpdate(const Engine::Camera&) override {}
    void ResolveElapsed() override {}

    // Entries stand in the order the hooks ran, each with the state seen at that moment. Nothing
    // clears the list, so each case needs a new probe.
    std::vector<std::string> hooksRun;

private:
    void PerformStartAction() override {}
    void SwitchFromNotInitializedToIdleState() override { Record("NotInitializedToIdle"); }
    void SwitchFromRunningToIdleState() override { Record("RunningToIdle"); }
    void SwitchFromMatchedToIdleState() override { Record("MatchedToIdle"); }
    void SwitchFromFailedToIdleState() override { Record("FailedToIdle"); }
    void SwitchFromIdleToRunningState() override { Record("IdleToRunning"); }
    void SwitchFromRunningToMatchedState() override { Record("RunningToMatched"); }
    void SwitchFromRunningToFailedState() override { Record("RunningToFailed"); }

    // The state must still be the old one while a hook runs.
    void Record(const char* hook) { hooksRun.push_back(std::string(hook) + " in " + ToString(state)); }
};

// The same probe for a bar, whose states have Exploded where the note has Failed. It is separate
// because the two controllers have their own State types and hooks.
class ProbeBar final : public CircularNoteBarController
{
public:
    ProbeBar()
        : CircularNoteBarController(Settings{})
    {
    }

    // As with the note, the start is set directly and only the second step is the switch being
    // tested.
    void Switch(State from, State to)
    {
        state = from;
        SetState(to);
    }

    std::vector<std::string> hooksRun;

private:
    void SwitchFromNotInitializedToIdleState() override { Record("NotInitializedToIdle"); }
    void SwitchFromRunningToIdleState() override { Record("RunningToIdle"); }
    void SwitchFromMatchedToIdleState() override { Record("MatchedToIdle"); }
    void SwitchFromExplodedToIdleState() override { Record("ExplodedToIdle"); }
    void SwitchFromIdleToRunningState() override { Record("IdleToRunning"); }
    void SwitchFromRunningToMatchedState() override { Record("RunningToMatched"); }
    void SwitchFromRunningToExplodedState() override { Record("RunningToExploded"); }

    // Reading the state here, inside the hook, is what shows the order: a SetState that assigned
    // first would record "IdleToRunning in Running" instead of "IdleToRunning in Idle".
    void Record(const char* hook) { hooksRun.push_back(std::string(hook) + " in " + ToString(state)); }
};

template <class State> struct Allowed
{
    State from;
    State to;
    // The hook's name and the state it must still see, in the form Record builds, such as
    // "RunningToIdle in Running".
    std::string hookRun;
};

template <class State> struct Refused
{
    State from;
    State to;
    // The whole text of the exception, not just a part of it, so a change of wording in SetState
    // must be followed here.
    std::string message;
};

// The callers name State explicitly because it cannot be deduced from a braced list passed as a
// vector.
template <class Probe, class State> void ExpectAllowed(const std::vector<Allowed<State>>& cases)
{
    for (const auto& c : cases)
    {
        Probe probe;
        probe.Switch(c.from, c.to);
        // Comparing with a list of exactly one entry fails when no hook ran, when the wrong one
        // ran and when a second one ran as well.
        EXPECT_EQ(probe.hooksRun, std::vector<std::string>{c.hookRun});
        EXPECT_EQ(probe.GetState(), c.to) << c.hookRun;
    }
}

// Each refused pair must throw before anything has happened: no hook may have run and the state
// must still be the start that Switch set.
template <class Probe, class State> void ExpectRefused(const std::vector<Refused<State>>& cases)
{
    for (const auto& c : cases)
    {
        Probe probe;
        try
        {
            probe.Switch(c.from, c.to);
            // Reached only if SetState did not throw. The failure is recorded and the checks below
            // still run, showing what the switch did instead.
            ADD_FAILURE() << c.message << " was allowed";
        }
        catch (const Library::Utils::ArgumentException& failure)
        {
            // Only ArgumentException is caught; another type leaves this function and fails the
            // test through the framework.
            EXPECT_EQ(failure.what(), c.message);
        }
        EXPECT_TRUE(probe.hooksRun.empty()) << c.message;
        // Comparing with the start state catches a SetState that assigns the new state before it
        // finds the switch is not allowed.
        EXPECT_EQ(probe.GetState(), c.from) << c.message;
    }
}

using NoteState = CircularNoteController::State;
using BarState = CircularNoteBarController::State;

// There is one case for each hook ProbeNote records, so a new allowed switch needs both a
// recording override and a line here.
TEST(NoteStates, EachAllowedSwitchRunsItsOwnHookBeforeTheStateChanges)
{
    ExpectAllowed<ProbeNote, NoteState>({
        {NoteState::NotInitialized, NoteState::Idle, "NotInitializedToIdle in NotInitialized"},
        {NoteState::Idle, NoteState::Running, "IdleToRunning in Idle"},
        {NoteState::Running, NoteState::Matched, "RunningToMatched in Running"},
        {NoteState::Running, NoteState::Failed, "RunningToFailed in Running"},
        {NoteState::Running, NoteState::Idle, "RunningToIdle in Running"},
        {NoteState::Matched, NoteState::Idle, "MatchedToIdle in Matched"},
        {NoteState::Failed, NoteState::Idle, "FailedToIdle in Failed"},
    });
}

// The pairs cover staying in the same state, going back to NotInitialized, skipping Running on the
// way to a result, and leaving a result for anything but Idle. Matched and Failed can be left only
// by way of Idle.
TEST(NoteStates, AnyOtherSwitchIsRefusedNamingBothStates)
{
    ExpectRefused<ProbeNote, NoteState>({
        {NoteState::NotInitialized, NoteState::Running,
         "Unable to switch from state NotInitialized to state Running."},
        {NoteState::Idle, NoteState::Idle, "Unable to switch from state Idle to state Idle."},
        {NoteState::Idle, NoteState::NotInitialized,
         "Unable to switch from state Idle to state NotInitialized."},
        {NoteState::Idle, NoteState::Matched, "Unable to switch from state Idle to state Matched."},
        {NoteState::Running, NoteState::Running, "Unable to switch from state Running to state Running."},
        {NoteState::Matched, NoteState::Failed, "Unable to switch from state Matched to state Failed."},
        {NoteState::Matched, NoteState::Running, "Unable to switch from state Matched to state Running."},
        {NoteState::Failed, NoteState::Matched, "Unable to switch from state Failed to state Matched."},
        {NoteState::Failed, NoteState::Failed, "Unable to switch from state Failed to state Failed."},
    });
}

// One case for each hook ProbeBar records. A running bar has three ways out: Matched, Exploded, or
// straight back to Idle.
TEST(NoteBarStates, EachAllowedSwitchRunsItsOwnHookBeforeTheStateChanges)
{
    ExpectAllowed<ProbeBar, BarState>({
        {BarState::NotInitialized, BarState::Idle, "NotInitializedToIdle in NotInitialized"},
        {BarState::Idle, BarState::Running, "IdleToRunning in Idle"},
        {BarState::Running, BarState::Matched, "RunningToMatched in Running"},
        {BarState::Running, BarState::Exploded, "RunningToExploded in Running"},
        {BarState::Running, BarState::Idle, "RunningToIdle in Running"},
        {BarState::Matched, BarState::Idle, "MatchedToIdle in Matched"},
        {BarState::Exploded, BarState::Idle, "ExplodedToIdle in Exploded"},
    });
}

// The bar keeps the same rules as the note with Exploded for Failed, so a result is never
// exchanged for the other one, as in Matched to Exploded.
TEST(NoteBarStates, AnyOtherSwitchIsRefusedNamingBothStates)
{
    ExpectRefused<ProbeBar, BarState>({
        {BarState::NotInitialized, BarState::Running,
         "Unable to switch from state NotInitialized to state Running."},
        {BarState::Idle, BarState::Idle, "Unable to switch from state Idle to state Idle."},
        {BarState::Idle, BarState::NotInitialized,
         "Unable to switch from state Idle to state NotInitialized."},
        {BarState::Idle, BarState::Exploded, "Unable to switch from state Idle to state Exploded."},
        {BarState::Running, BarState::Running, "Unable to switch from state Running to state Running."},
        {BarState::Matched, BarState::Exploded, "Unable to switch from state Matched to state Exploded."},
        {BarState::Matched, BarState::Running, "Unable to switch from state Matched to state Running."},
        {BarState::Exploded, BarState::Matched, "Unable to switch from state Exploded to state Matched."},
        {BarState::Exploded, BarState::Exploded, "Unable to switch from state Exploded to state Exploded."},
    });
}

} // namespace
} // namespace Korvale::Tavrine::Game::Scene::Planet::Testing
