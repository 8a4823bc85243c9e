// The timing of one staff: beats from the part's time, the span of notes on screen, the next note, the
// timing window, and the collapse of a canceled cycle.

#include "game/scene/staff/StaffController.h"

#include "game/level/ActivePartDescription.h"
#include "game/level/LevelSection.h"
#include "library/utils/Exceptions.h"

#include <gtest/gtest.h>
#include <string>

namespace Korvale::Tavrine::Game::Scene::Staff
{
namespace
{

using Library::Utils::ArgumentNullException;
using Library::Utils::ArgumentOutOfRangeException;
using Library::Utils::InvalidOperationException;
using Note = Level::StaffData::Note;

// The smallest concrete staff: StartAction has to be defined before an object can be made, and
// these tests never touch a note, so it refuses every action.
class TimingStaff final : public StaffController
{
public:
    bool StartAction(double) override { return false; }
};

Level::StaffData Staff(std::vector<Note> notes, float bpm = 120.0F)
{
    Level::StaffData data;
    data.bpm = bpm;
    data.beatsPerCycle = 8;
    data.notes = std::move(notes);
    data.audioTrackResource = "track";
    return data;
}

// A staff with a window of 0.2 s at 120 bpm (half a window is 0.2 beats), 4 beats ahead and 2 behind.
class StaffTiming : public testing::Test
{
protected:
    // The window length is set first, then the notes and spans. The staff is handed the address of
    // the fixture's data, not a temporary, which also lets a test compare notes by address.
    void Prepare(std::vector<Note> notes, float timeToStart = 0.0F)
    {
        data = Staff(std::move(notes));
        staff.Initialize(0.2F);
        staff.Initialize(&data, &part, &section, 4.0, 2.0, timeToStart);
    }
    // Advances the staff to the beat (2 beats a second).
    void AdvanceTo(double beat)
    {
        // The step is worked out from where the staff stands now, so rounding does not add up over
        // several calls. From beat 0 to 9.7 it is 4.85 s. Beats must be given in rising order, or
        // the step turns negative.
        staff.PerformUpdate(static_cast<float>((beat - staff.BeatsElapsed()) / 2.0));
    }

    Level::StaffData data;
    Level::ActivePartDescription part;
    Level::LevelSection section;
    TimingStaff staff;
};

TEST_F(StaffTiming, AShortNoteIsFocusedWithinHalfAWindowOfItsBeatAndElapsedAfter)
{
    Prepare({{10.0, 0.0F, false, false}});
    EXPECT_NEAR(staff.NoteFocusHalfBeatSpan(), 0.2, 1e-6);
    const Note& note = data.notes[0];
    struct Case
    {
        double beat;
        bool focused;
        bool optimal;
        bool elapsed;
    };
    // The window reaches from 9.8 to 10.2. Only its second half counts as optimal: 9.9 is focused
    // but not optimal, 10.1 is both. Before the window the note is neither focused nor elapsed; at
    // 10.25 it has elapsed.
    for (const Case& c :
         {Case{9.7, false, false, false}, Case{9.81, true, false, false}, Case{9.9, true, false, false},
          Case{10.1, true, true, false}, Case{10.19, true, true, false}, Case{10.25, false, false, true}})
    {
        SCOPED_TRACE(c.beat);
        AdvanceTo(c.beat);
        EXPECT_EQ(staff.IsFocused(note), c.focused);
        EXPECT_EQ(staff.IsFocused(note.position), c.focused);
        EXPECT_EQ(staff.IsFocusedOptimal(note), c.optimal);
        EXPECT_EQ(staff.IsElapsed(note.position), c.elapsed);
        EXPECT_EQ(staff.GetFocusedNoteIndex(), c.focused ? 0 : -1);
        // The note stays the next one until its window closes, even after its beat. As there is no
        // other note, -1 follows.
        EXPECT_EQ(staff.NextNoteIndex(), c.elapsed ? -1 : 0);
    }
}

TEST_F(StaffTiming, ALongNoteStaysFocusedAndNextUntilItsEndPassesTheLateEdge)
{
    Prepare({{10.0, 2.0F, false, false}, {14.0, 0.0F, false, false}});
    // The window opens 0.2 before the start at 10 and closes 0.2 after the end at 12, so the note
    // is in focus from 9.8 to 12.2 without a gap.
    for (const double beat : {9.81, 11.0, 12.19})
    {
        AdvanceTo(beat);
        EXPECT_TRUE(staff.IsFocused(data.notes[0])) << beat;
        EXPECT_EQ(staff.NextNoteIndex(), 0) << beat;
    }
    AdvanceTo(12.25);
    EXPECT_FALSE(staff.IsFocused(data.notes[0]));
    EXPECT_EQ(staff.NextNoteIndex(), 1);
    // Being next is not the same as being focused: the note at 14 is next at once, but its window
    // opens only at 13.8.
    EXPECT_EQ(staff.GetFocusedNoteIndex(), -1);
}

TEST_F(StaffTiming, AStaffPreparedBeforeItsPartStartsCountsFromNegativeBeatsAndShowsWhatIsAhead)
{
    Prepare({{0.0, 0.0F, false, false}, {1.0, 0.0F, false, false}, {2.0, 0.0F, false, false}}, 2.0F);
    // 2 s before the start at 2 beats a second is beat -4.
    EXPECT_DOUBLE_EQ(staff.BeatsElapsed(), -4.0);
    // Notes up to the front edge, 4 - 4 = beat 0, are on screen at once.
    EXPECT_EQ(staff.FirstActiveNoteIndex(), 0);
    EXPECT_EQ(staff.LastActiveNoteIndex(), 0);
    AdvanceTo(-2.0);
    // The front edge has moved to -2 + 4 = beat 2. A note standing exactly on the edge is already
    // in the span.
    EXPECT_EQ(staff.LastActiveNoteIndex(), 2);
    EXPECT_FALSE(staff.IsDone());
}

TEST_F(StaffTiming, NotesLeaveTheSpanOnceTheirEndIsTheBackSpanBehindAndTheStaffIsThenDone)
{
    // With 2 beats behind, the first note leaves at beat 3. The second is measured from its end, 2
    // + 1 = 3, and leaves at beat 5, hence the checks at 4.9 and 5.1.
    Prepare({{1.0, 0.0F, false, false}, {2.0, 1.0F, false, false}});
    AdvanceTo(3.5);
    EXPECT_EQ(staff.FirstActiveNoteIndex(), 1);
    AdvanceTo(4.9);
    EXPECT_EQ(staff.FirstActiveNoteIndex(), 1);
    AdvanceTo(5.1);
    EXPECT_EQ(staff.FirstActiveNoteIndex(), -1);
    EXPECT_TRUE(staff.IsDone());
    EXPECT_EQ(staff.NextNoteIndex(), -1);
}

TEST_F(StaffTiming, TimesToANoteAndDurationsAreInSeconds)
{
    // Positions and durations are in beats, so the results are half the numbers: from beat 10 to
    // 12 is 1 s. A duration of 0.4 beats is reported as 0, while 0.5 beats counts in full and
    // gives 0.25 s.
    Prepare({{12.0, 0.0F, false, false}, {14.0, 0.4F, false, false}, {16.0, 0.5F, false, false}});
    AdvanceTo(10.0);
    EXPECT_FLOAT_EQ(staff.GetTimeToNoteStart(0), 1.0F);
    EXPECT_FLOAT_EQ(staff.GetNoteDuration(1), 0.0F);
    EXPECT_FLOAT_EQ(staff.GetNoteDuration(2), 0.25F);
    AdvanceTo(13.0);
    // A note that has started gives a negative time instead of an error.
    EXPECT_FLOAT_EQ(staff.GetTimeToNoteStart(0), -0.5F);
    // The indices just outside the three notes on either side.
    for (const int bad : {-1, 3})
    {
        EXPECT_THROW(staff.GetTimeToNoteStart(bad), ArgumentOutOfRangeException);
        EXPECT_THROW(staff.GetNoteDuration(bad), ArgumentOutOfRangeException);
    }
}

TEST_F(StaffTiming, ACollapseStandsTheStaffStillThenPutsEveryNoteBehindIt)
{
    Prepare({{1.0, 0.0F, false, false}, {3.0, 2.0F, false, false}}, 1.0F);
    staff.StartCollapsing();
    const double beat = staff.BeatsElapsed();
    // One second would have carried the staff from beat -2 to 0. While it collapses, time passes
    // without moving it.
    staff.PerformUpdate(1.0F);
    EXPECT_EQ(staff.BeatsElapsed(), beat);
    try
    {
        staff.StartCollapsing();
        FAIL();
    }
    catch (const InvalidOperationException& failure)
    {
        EXPECT_STREQ(failure.what(), "Unable to start collapsing staff - collapsing already started.");
    }
    // Valid only between StartCollapsing and the end of the collapse. It takes the staff past its
    // last note, so index 1 has been reached and none is next.
    staff.CollapseToEnd();
    EXPECT_EQ(staff.CollapsedState(), CollapseState::Collapsed);
    EXPECT_TRUE(staff.IsDone());
    EXPECT_EQ(staff.LastActiveNoteIndex(), 1);
    EXPECT_EQ(staff.NextNoteIndex(), -1);
    try
    {
        staff.CollapseToEnd();
        FAIL();
    }
    catch (const InvalidOperationException& failure)
    {
        EXPECT_STREQ(failure.what(), "Unable to collapse staff to the end - already collapsed.");
    }
    // The reset clears the collapse completely. Ending one is then refused for not having been
    // started, a different message from the one for a staff already collapsed.
    staff.ResetToStart(0.0F);
    EXPECT_EQ(staff.CollapsedState(), CollapseState::NotCollapsed);
    try
    {
        staff.CollapseToEnd();
        FAIL();
    }
    catch (const InvalidOperationException& failure)
    {
        EXPECT_STREQ(failure.what(), "Unable to collapse staff to the end - collapsing not started.");
    }
}

TEST_F(StaffTiming, PreparingWithoutItsDataOrAfterItsStartIsRefused)
{
    // Set up by hand, since Prepare would already make the full Initialize call that has to be
    // refused here.
    data = Staff({{1.0, 0.0F, false, false}});
    staff.Initialize(0.2F);
    // Returns the parameter name carried by the exception, or an empty string when nothing was
    // thrown, which equals none of the expected names.
    const auto paramOf = [&](auto&& call) -> std::string
    {
        try
        {
            call();
        }
        catch (const ArgumentNullException& failure)
        {
            return failure.ParamName();
        }
        return {};
    };
    EXPECT_EQ(paramOf([&] { staff.Initialize(nullptr, &part, &section, 4.0, 2.0, 0.0F); }), "staffData");
    EXPECT_EQ(paramOf([&] { staff.Initialize(&data, nullptr, &section, 4.0, 2.0, 0.0F); }), "levelPart");
    EXPECT_EQ(paramOf([&] { staff.Initialize(&data, &part, nullptr, 4.0, 2.0, 0.0F); }), "levelSection");
    try
    {
        // Zero is accepted, as Prepare uses it by default; anything below would mean that the part
        // is already under way.
        staff.Initialize(&data, &part, &section, 4.0, 2.0, -0.1F);
        FAIL();
    }
    catch (const ArgumentOutOfRangeException& failure)
    {
        EXPECT_EQ(failure.ParamName(), "timeToStart");
        EXPECT_STREQ(failure.what(), "Unable to initialize staff as already started.");
    }
}

TEST_F(StaffTiming, ItsEventsNameTheStaffTheNoteAndItsIndex)
{
    Prepare({{1.0, 0.0F, false, false}, {2.0, 1.0F, false, false}});
    std::vector<std::string> events;
    staff.NoteMatched().Subscribe(
        [&](StaffController& source, const Note& note, int index)
        {
            // The addresses are compared, not the contents: the event has to pass on this very
            // staff and the very note in the data. Otherwise " wrong" is added and the final
            // comparison fails.
            events.push_back(
                "matched " + std::to_string(index) +
                (&source == &staff && &note == &data.notes[static_cast<std::size_t>(index)] ? "" : " wrong"));
        });
    staff.NoteLongBarFailed().Subscribe(
        [&](StaffController&, const Note&, int index, int bars)
        { events.push_back("bar failed " + std::to_string(index) + "/" + std::to_string(bars)); });
    // The handlers are called directly, so no time has to pass and the staff need not decide
    // anything about the notes.
    staff.HandleNoteMatched(data.notes[0], 0);
    staff.HandleNoteLongBarFailed(data.notes[1], 1, 3);
    // Nobody has subscribed to failures here, so this must leave no entry. It also shows that a
    // failed note is not passed on as a failed bar.
    staff.HandleNoteFailed(data.notes[1], 1);
    EXPECT_EQ(events, (std::vector<std::string>{"matched 0", "bar failed 1/3"}));
}

} // namespace
} // namespace Korvale::Tavrine::Game::Scene::Staff
