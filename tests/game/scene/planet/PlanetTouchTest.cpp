// What a touch does to a note on the planet: a match inside the window, a hop that costs energy when it
// comes too early, nothing without energy, and a long note held over its bars; and what a staff does
// with notes that a large time step carries past the window.

#include "engine/physics/RigidBody.h"
#include "game/scene/planet/CircularNoteBarController.h"
#include "game/scene/planet/CircularNoteJumpController.h"
#include "game/scene/planet/LongNoteController.h"
#include "game/scene/planet/NotesReservoir.h"
#include "game/scene/planet/ShortNoteController.h"
#include "game/scene/planet/reservoir/LongNotesReservoir.h"
#include "game/scene/planet/reservoir/ShortNotesReservoir.h"
#include "tests/game/scene/planet/PlanetRig.h"

#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <iterator>

namespace Korvale::Tavrine::Game::Scene::Planet::Testing
{
namespace
{

using Level::PartCharacteristic;
using Kind = NoteRecord::Kind;
using JumpState = CircularNoteJumpController::State;

// Drains before it fills: the first call takes a whole unit away, the second adds the wanted
// amount. This relies on the energy stopping at zero. From 0.7 the drain would otherwise leave
// -0.3, and adding 0.1 would give -0.2 instead of the 0.1 that the first test reads back.
void SetEnergy(PlanetRig& rig, float energy)
{
    rig.Stats().UpdateEnergy(-1.0F);
    rig.Stats().UpdateEnergy(energy);
}

// With autoplay off, a match in these tests comes from the touch the test makes itself, and an
// untouched note is left to fail.
RigOptions Manual()
{
    RigOptions options;
    options.autoplay = false;
    return options;
}

// The left staff of verse A in cycle 0, once the staff has reached the beat.
CircularStaffController& LeftStaffOfFirstVerseAt(PlanetRig& rig, double beat)
{
    CircularStaffController* staff = nullptr;
    // The staff is looked up again on every poll, because GetNextNoteIndex writes the current left
    // staff into the pointer. Its returned index is dropped here. The loop stops on the first
    // frame at or past the beat, so callers get a staff slightly beyond it and must leave room for
    // one frame.
    const bool reached = rig.RunUntil(
        [&]
        {
            rig.Planet().GetNextNoteIndex(Level::StaffType::Left, staff);
            return staff != nullptr && staff->LevelPart()->characteristic == PartCharacteristic{0, 0, 0} &&
                   staff->BeatsElapsed() >= beat;
        });
    // An exception rather than an ASSERT, since a fatal gtest assertion can only be used in a
    // function returning void, and this one has to return a reference.
    if (!reached)
    {
        throw std::runtime_error("The left staff of verse A never reached the beat.");
    }
    return *staff;
}

TEST(PlanetTouch, AnEarlyTouchHopsTheNoteAndCostsEnergyAndWithTooLittleEnergyATouchDoesNothing)
{
    PlanetRig rig(Manual());
    // Verse A's first left note stands at beat 1; its staff is on screen before the verse begins.
    CircularStaffController& staff = LeftStaffOfFirstVerseAt(rig, -0.5);
    ASSERT_EQ(staff.NextNoteIndex(), 0);
    // BoundNoteObject hands back the general note object. The cast yields null both when nothing
    // is bound at index 0 and when the object is of another kind, so the one check below covers
    // both.
    auto* note = dynamic_cast<ShortNoteController*>(staff.BoundNoteObject(0));
    ASSERT_NE(note, nullptr);
    CircularNoteJumpController& jump = note->Bar().Jump();

    EXPECT_FLOAT_EQ(rig.Stats().Energy(), 1.0F);
    // Start and end come with no frame between them, so the touch is over before time moves on. At
    // about beat -0.5 the note is still 1.5 beats away: the touch becomes a hop, which takes 0.3
    // of the full 1.0, and the note stays unresolved.
    rig.HandleActionLeftStart(0.0);
    rig.HandleActionLeftEnd();
    EXPECT_FLOAT_EQ(rig.Stats().Energy(), 0.7F);
    EXPECT_EQ(jump.GetState(), JumpState::Hop);
    EXPECT_TRUE(note->IsRunning());

    ASSERT_TRUE(rig.RunUntil([&] { return jump.GetState() == JumpState::Idle; }, 1.0));
    // The wait for the hop to end has used up time, so this makes sure that the second touch is
    // still early. Were the window already open, the next expectations would test a refused match
    // instead of a refused hop.
    ASSERT_LT(staff.BeatsElapsed(), 1.0 - staff.NoteFocusHalfBeatSpan());
    // 0.1 is less than the 0.3 a hop costs. The touch is refused as a whole: nothing is deducted
    // and the bar stays Idle.
    SetEnergy(rig, 0.1F);
    rig.HandleActionLeftStart(0.0);
    rig.HandleActionLeftEnd();
    EXPECT_FLOAT_EQ(rig.Stats().Energy(), 0.1F);
    EXPECT_EQ(jump.GetState(), JumpState::Idle);

    // Still without enough energy inside the window: the note is not matched, and it fails.
    ASSERT_TRUE(rig.RunUntil([&] { return staff.GetFocusedNoteIndex() == 0; }, 1.0));
    // Set again right before the touch, so that the result does not depend on what the frames in
    // between did to the energy. 0.1 is too little for a match as well, while the next test
    // matches with 0.15.
    SetEnergy(rig, 0.1F);
    rig.HandleActionLeftStart(0.0);
    rig.HandleActionLeftEnd();
    EXPECT_TRUE(note->IsRunning());
    // The first record to arrive ends the wait. As neither a hop nor a refused touch has left one,
    // the front record must be this note's failure.
    ASSERT_TRUE(rig.RunUntil([&] { return !rig.notes.empty(); }, 1.0));
    EXPECT_EQ(rig.notes.front().kind, Kind::Failed);
    EXPECT_TRUE(rig.notes.front().isLeft);
    EXPECT_EQ(rig.notes.front().noteIndex, 0);
}

TEST(PlanetTouch, ATouchWithEnoughEnergyInsideTheWindowMatchesTheNoteAndTheBarJumpsOverTheGizmo)
{
    PlanetRig rig(Manual());
    // A tenth of a beat before the note, which is inside the window though still ahead of the
    // beat.
    CircularStaffController& staff = LeftStaffOfFirstVerseAt(rig, 1.0 - 0.1);
    auto* note = dynamic_cast<ShortNoteController*>(staff.BoundNoteObject(0));
    ASSERT_NE(note, nullptr);
    // Enough to match but only half the 0.3 that a hop costs. If the touch were taken for an early
    // one, it would be refused and the note would stay running. The unchanged 0.15 further down
    // shows that a match costs nothing.
    SetEnergy(rig, 0.15F);

    rig.HandleActionLeftStart(0.0);
    rig.HandleActionLeftEnd();

    // No frame runs between the touch and these checks, so the match, the jump, the record and the
    // section's count must all have happened inside HandleActionLeftStart or HandleActionLeftEnd.
    EXPECT_EQ(note->GetState(), CircularNoteController::State::Matched);
    EXPECT_EQ(note->GetMatchType(), CircularNoteController::MatchType::User);
    EXPECT_EQ(note->Bar().Jump().GetState(), JumpState::Jump);
    EXPECT_GT(note->Bar().JumpDuration(), 0.0F);
    EXPECT_FLOAT_EQ(rig.Stats().Energy(), 0.15F);
    ASSERT_EQ(rig.notes.size(), 1U);
    EXPECT_EQ(rig.notes.front().kind, Kind::Matched);
    EXPECT_EQ(rig.Timeline().ActiveSection().matchedNotesCount, 1);
}

TEST(PlanetTouch, ALongNoteReleasedHalfWayLetsItsBarsFailAndATouchInTheWindowTakesTheHoldUpAgain)
{
    PlanetRig rig(Manual());
    // Verse A's second left note: beats 3 to 5, held over its bars.
    CircularStaffController& staff = LeftStaffOfFirstVerseAt(rig, 3.0);
    // The first left note, at beat 1, has elapsed untouched by now, so the next one is index 1.
    // Its failure is already among the rig's records, which is why they are filtered by index
    // later.
    ASSERT_EQ(staff.NextNoteIndex(), 1);
    auto* note = dynamic_cast<LongNoteController*>(staff.BoundNoteObject(1));
    ASSERT_NE(note, nullptr);
    const int bars = static_cast<int>(note->NoteBars().size());
    // The object must have built as many bars as the static calculation gives for the same staff
    // and note. The step test further down relies on that calculation for a note that never gets
    // an object.
    EXPECT_EQ(bars, LongNoteController::CalculateBarsCount(staff, *note->BoundNote()));
    EXPECT_GT(bars, 10);

    // The start is not followed by an end, so the touch is held while frames run. Bars are matched
    // one after another up to beat 3.6.
    rig.HandleActionLeftStart(0.0);
    ASSERT_TRUE(rig.RunUntil([&] { return staff.BeatsElapsed() >= 3.6; }, 2.0));
    const int matchedWhileHeld = note->MatchedNoteBarsCount();
    EXPECT_GT(matchedWhileHeld, 3);
    rig.HandleActionLeftEnd();
    ASSERT_TRUE(rig.RunUntil([&] { return staff.BeatsElapsed() >= 4.0; }, 2.0));
    // After the release the matched count stands still while the resolved count goes on rising.
    // The difference between the two is the bars that failed with no finger down.
    EXPECT_EQ(note->MatchedNoteBarsCount(), matchedWhileHeld);
    EXPECT_GT(note->ResolvedNoteBarsCount(), matchedWhileHeld);

    rig.HandleActionLeftStart(0.0);
    // Touching again matches one bar at once, before any frame has run. Bars that failed in the
    // gap stay failed.
    EXPECT_EQ(note->MatchedNoteBarsCount(), matchedWhileHeld + 1);
    ASSERT_TRUE(rig.RunUntil([&] { return !note->IsRunning(); }, 2.0));
    rig.HandleActionLeftEnd();

    // The hold lasts to the end this time, yet the gap decides the outcome: a long note with
    // failed bars ends as Failed, not as Matched.
    EXPECT_EQ(note->GetState(), CircularNoteController::State::Failed);
    // The first left note went by untouched; what follows is the long note's.
    std::vector<NoteRecord> records;
    std::copy_if(rig.notes.begin(), rig.notes.end(), std::back_inserter(records),
                 [](const NoteRecord& record) { return record.isLeft && record.noteIndex == 1; });
    int barMatches = 0;
    int barFailures = 0;
    for (const NoteRecord& record : records)
    {
        barMatches += record.kind == Kind::BarMatched ? 1 : 0;
        barFailures += record.kind == Kind::BarFailed ? 1 : 0;
        if (record.kind == Kind::BarMatched || record.kind == Kind::BarFailed)
        {
            EXPECT_EQ(record.barsCount, bars);
        }
    }
    // Every bar is reported once, as matched or as failed. A bar resolved twice or dropped without
    // a report would upset this sum.
    EXPECT_EQ(barMatches + barFailures, bars);
    // The bar matched by the second touch itself accounts for the 1. Anything above that was
    // matched by holding on until the end.
    EXPECT_GT(barMatches, matchedWhileHeld + 1);
    // The note's own failure closes the sequence after the reports of its bars, and it comes once
    // however many bars failed.
    EXPECT_EQ(records.back().kind, Kind::Failed);
    EXPECT_EQ(std::count_if(records.begin(), records.end(),
                            [](const NoteRecord& record) { return record.kind == Kind::Failed; }),
              1);
    EXPECT_EQ(rig.Timeline().LongNoteBarsFailedCount(), barFailures);
}

TEST(PlanetTouch, ALargeTimeStepFailsTheNotesItCarriesPastTheWindowWithoutBindingThemLongNotesOncePerBar)
{
    PlanetRig rig(Manual());
    PlanetController& planet = rig.Planet();
    auto* notesReservoir = planet.Owner().GetComponent<NotesReservoir>();
    // A staff of its own, apart from the ones the planet runs, so that the test alone decides its
    // notes and its time steps. It still draws note objects from the planet's reservoir, which
    // lets the pool counts show what was bound.
    auto& staff = rig.GetScene().CreateObject("Staff").AddComponent<CircularStaffController>(8);
    staff.Initialize(&planet, notesReservoir);
    Level::StaffData data;
    data.bpm = 120;
    data.beatsPerCycle = 8;
    // At beat 20 the short note at 6 and the long note from 8 to 10 lie far behind, while the
    // short note at 20 is exactly on its beat.
    data.notes = {{6.0, 0.0F, false, false}, {8.0, 2.0F, false, false}, {20.0, 0.0F, false, false}};
    data.audioTrackResource = "track";
    Level::ActivePartDescription part;
    part.UpdateTypeAndCharacteristic({0, 0, 0});
    part.staffLeft = &staff;
    std::vector<NoteRecord> records;
    // The handlers are attached before the staff is given its notes, so no event can slip past.
    // They write into one vector, which keeps the order across the three kinds of event.
    staff.NoteFailed().Subscribe(
        [&records](Staff::StaffController&, const Level::StaffData::Note&, int index) {
            records.push_back({Kind::Failed, {}, true, index, 0});
        });
    staff.NoteLongBarFailed().Subscribe(
        [&records](Staff::StaffController&, const Level::StaffData::Note&, int index, int bars) {
            records.push_back({Kind::BarFailed, {}, true, index, bars});
        });
    staff.NoteMatched().Subscribe(
        [&records](Staff::StaffController&, const Level::StaffData::Note&, int index) {
            records.push_back({Kind::Matched, {}, true, index, 0});
        });
    auto& shortNotes = notesReservoir->ShortNotesReservoir();
    auto& longNotes = notesReservoir->LongNotesReservoir();
    // Counts of idle objects, taken while the staff holds none. A later drop below these numbers
    // is the number of objects the staff has bound.
    const int idleShortNotes = shortNotes.Count();
    const int idleLongNotes = longNotes.Count();
    staff.Initialize(rig.gizmoLeft, &data, &part, 0.0F);
    // At beat 0 even the nearest note, at beat 6, is still beyond the front edge of the span, so
    // none has entered.
    EXPECT_EQ(staff.LastActiveNoteIndex(), -1);
    // As the planet's frame runs it: the advance, then, after the frame's touches, the misses.
    const auto step = [&staff](float deltaTime)
    {
        staff.PerformUpdate(deltaTime);
        staff.ResolveElapsed();
    };

    // 10 s at 2 beats per second: notes 0 and 1 enter and leave the span within the step.
    step(10.0F);

    const int bars = LongNoteController::CalculateBarsCount(staff, data.notes[1]);
    // One failure for the short note, one for each bar of the long note, and one for the long note
    // as a whole. The note at beat 20 adds nothing, being still inside its window.
    ASSERT_EQ(static_cast<int>(records.size()), 1 + bars + 1);
    EXPECT_EQ(records.front().kind, Kind::Failed);
    EXPECT_EQ(records.front().noteIndex, 0);
    for (int i = 1; i <= bars; ++i)
    {
        EXPECT_EQ(records[static_cast<std::size_t>(i)].kind, Kind::BarFailed);
        EXPECT_EQ(records[static_cast<std::size_t>(i)].noteIndex, 1);
        EXPECT_EQ(records[static_cast<std::size_t>(i)].barsCount, bars);
    }
    EXPECT_EQ(records.back().kind, Kind::Failed);
    EXPECT_EQ(records.back().noteIndex, 1);
    // Notes 0 and 1 were skipped without taking an object. The single short object that is missing
    // belongs to the note at beat 20.
    EXPECT_EQ(longNotes.Count(), idleLongNotes);
    EXPECT_EQ(shortNotes.Count(), idleShortNotes - 1);
    EXPECT_EQ(staff.FirstActiveNoteIndex(), 2);
    EXPECT_EQ(staff.NextNoteIndex(), 2);

    // The note it reached collides with the gizmo once its beat passes the late edge of the window,
    // and its bar is thrown off until the note leaves the span and the bar goes back to its pool.
    records.clear();
    auto* last = dynamic_cast<ShortNoteController*>(staff.BoundNoteObject(2));
    ASSERT_NE(last, nullptr);
    EXPECT_TRUE(last->Bar().Body().IsKinematic());
    // 0.05 s is a tenth of a beat, so the staff stands at 20.1 and the note can still be hit.
    step(0.05F);
    EXPECT_TRUE(records.empty());
    // Another 0.2 beats lead to 20.3, past the late edge. The failure is reported, and the bar's
    // body stops being kinematic so that physics can move it.
    step(0.1F);
    ASSERT_EQ(records.size(), 1U);
    EXPECT_EQ(records.front().kind, Kind::Failed);
    EXPECT_EQ(records.front().noteIndex, 2);
    EXPECT_EQ(last->Bar().GetState(), CircularNoteBarController::State::Exploded);
    EXPECT_FALSE(last->Bar().Body().IsKinematic());
    // Beat 22.3 puts the note outside the span. Its bar must come back Idle and kinematic, since
    // the pool hands the same object out again for another note.
    step(1.0F);
    EXPECT_TRUE(staff.IsDone());
    EXPECT_EQ(shortNotes.Count(), idleShortNotes);
    EXPECT_EQ(last->Bar().GetState(), CircularNoteBarController::State::Idle);
    EXPECT_TRUE(last->Bar().Body().IsKinematic());
    // Leaving the span must not report the same note a second time.
    EXPECT_EQ(records.size(), 1U);
}

// Degrees from a to b, within -180 … 180.
float AngleFromTo(float a, float b)
{
    // fmod keeps the sign of its first argument and stays below 360 in size, so one correction is
    // enough. From 350 to 10 the remainder is -340, which becomes 20; from 10 to 350 it is 340,
    // which becomes -20. Exactly -180 is turned into 180.
    float difference = std::fmod(b - a, 360.0F);
    if (difference > 180.0F)
    {
        difference -= 360.0F;
    }
    if (difference <= -180.0F)
    {
        difference += 360.0F;
    }
    return difference;
}

TEST(PlanetTouch, ABarReachesItsGizmosEdgeAsTheWindowClosesNormalNotesFromOneSideInvertedFromTheOther)
{
    PlanetRig rig(Manual());
    // Verse A's right staff turns counter-clockwise towards the gizmo at 270 degrees; its note at beat 2
    // is inverted, its note at beat 4 is not.
    CircularStaffController* staff = nullptr;
    // Both notes are read below, so the wait is for the later of the two to be bound.
    ASSERT_TRUE(rig.RunUntil(
        [&]
        {
            rig.Planet().GetNextNoteIndex(Level::StaffType::Right, staff);
            return staff != nullptr && staff->BoundNoteObject(1) != nullptr;
        }));
    // The signs chosen in the loop hold for this direction of turning only.
    ASSERT_EQ(staff->DefaultDirection(), CircularOrientation::CounterClockwise);
    // The angle between the centres of bar and gizmo when their edges meet. The larger of the two
    // bar sizes counts, so short and long notes share one distance.
    const float touchAngle = staff->CalculateGizmoDevAngleDeg() +
                             std::max(staff->ShortNoteDevAngleDeg(), staff->LongNoteBarDevAngleDeg());
    const float windowAngle = staff->AngleDegPerSecond() * staff->NoteFocusHalfTimeSpan();
    for (int index : {0, 1})
    {
        SCOPED_TRACE(index);
        const auto& bar = dynamic_cast<ShortNoteController&>(*staff->BoundNoteObject(index)).Bar();
        const double beatsLeft = bar.BeatPosition() - staff->BeatsElapsed();
        // The angle still to go until the bar's edge touches the gizmo's edge, at the window's late edge.
        const float toGo =
            windowAngle + static_cast<float>(beatsLeft) * std::abs(staff->AngleIncrementPerBeatDeg());
        // A signed gap: positive when the bar lies at a larger angle than the gizmo, negative when
        // it lies at a smaller one.
        const float fromGizmo = AngleFromTo(staff->GizmoAngleDeg(), bar.AngleDeg());
        const bool inverted = bar.NoteController()->BoundNote()->invertedDirection;
        EXPECT_EQ(inverted, index == 0);
        const float expected = inverted ? touchAngle + toGo : -(touchAngle + toGo);
        // The two angles are compared around the circle, because the expected one is not wrapped.
        // An expected 200 and a measured -160 are the same place: their difference of -360 comes
        // out as 0.
        EXPECT_NEAR(AngleFromTo(expected, fromGizmo), 0.0F, 1e-3);
    }
}

// Only the exception type is named by the caller; the callable's type is deduced. A call that
// returns normally gives "no failure", which matches none of the expected messages. An exception
// of another type passes through and fails the test.
template <class Failure, class Call> std::string MessageOf(Call&& call)
{
    try
    {
        call();
    }
    catch (const Failure& failure)
    {
        return failure.what();
    }
    return "no failure";
}

TEST(PlanetTouch, NoteObjectsAndBarsRefuseMisuseWithTheirMessages)
{
    RigOptions options = Manual();
    // A ratio of zero gives the collapse no duration, so its end can be checked without running a
    // frame.
    options.settings.collapseTimeRatio = 0.0F;
    PlanetRig rig(options);
    auto* notesReservoir = rig.Planet().Owner().GetComponent<NotesReservoir>();
    auto& staff = rig.GetScene().CreateObject("Staff").AddComponent<CircularStaffController>(8);
    staff.Initialize(&rig.Planet(), notesReservoir);
    Level::StaffData data;
    data.bpm = 120;
    data.beatsPerCycle = 8;
    data.notes = {{1.0, 0.0F, false, false}};
    data.audioTrackResource = "track";
    Level::ActivePartDescription part;
    part.UpdateTypeAndCharacteristic({0, 0, 0});
    part.staffLeft = &staff;
    staff.Initialize(rig.gizmoLeft, &data, &part, 2.0F);
    Level::NoteDynamicData dynamicData;

    auto& pool = notesReservoir->ShortNotesReservoir();
    // Taken straight from the pool, not through the staff, so the test owns the object and has to
    // give it back at the end. It is unbound, which is the state that each of the next five calls
    // refuses.
    ShortNoteController* note = pool.GetObject();
    using Library::Utils::InvalidOperationException;
    EXPECT_EQ(MessageOf<InvalidOperationException>([&] { note->Deactivate(); }),
              "Unable to deactivate - note not bound.");
    EXPECT_EQ(MessageOf<InvalidOperationException>([&] { note->StartAction(); }),
              "State Idle is not valid for action start.");
    EXPECT_EQ(MessageOf<InvalidOperationException>([&] { note->StartCollapsing(); }),
              "Unable to start collapsing when not in running and matched state.");
    EXPECT_EQ(MessageOf<InvalidOperationException>([&] { static_cast<void>(note->RelativeCollapseState()); }),
              "Unable to get relative collapse state - not collapsing.");
    EXPECT_EQ(MessageOf<InvalidOperationException>([&] { note->Bar().Unbind(); }),
              "Unable to unbind to the note controller - not bound.");

    // One call binds the note object and its bar together. The bar therefore refuses a Bind of its
    // own a few lines below, although the test never bound it directly.
    note->Activate(&data.notes[0], 0, &dynamicData, &staff);
    EXPECT_TRUE(note->IsRunning());
    EXPECT_TRUE(note->Bar().IsRunning());
    EXPECT_EQ(MessageOf<InvalidOperationException>(
                  [&] { note->Activate(&data.notes[0], 0, &dynamicData, &staff); }),
              "Unable to activate - note already bound.");
    EXPECT_EQ(MessageOf<InvalidOperationException>([&] { note->Bar().Bind(note, 1.0); }),
              "Unable to bind to the note controller - already bound.");
    note->StartCollapsing();
    // A collapse of no duration is over at once.
    EXPECT_EQ(note->RelativeCollapseState(), 1.0F);
    // The same call has two refusals: an idle note gets the one about its state, a note already
    // collapsing gets this one.
    EXPECT_EQ(MessageOf<InvalidOperationException>([&] { note->StartCollapsing(); }),
              "Unable to start collapsing - note collapsing already started.");
    // Undoes the binding of both note and bar and switches the scene object off. It comes before
    // the return to the pool, so the next user finds an object that Activate accepts.
    note->Deactivate();
    EXPECT_EQ(note->GetState(), CircularNoteController::State::Idle);
    EXPECT_EQ(note->Bar().GetState(), CircularNoteBarController::State::Idle);
    EXPECT_FALSE(note->Owner().IsActiveSelf());
    pool.ReturnObject(note);
}

} // namespace
} // namespace Korvale::Tavrine::Game::Scene::Planet::Testing
