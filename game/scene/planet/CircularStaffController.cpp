/*
 * Turns a staff's beats into angles on the planet's circle and keeps one pooled object bound per
 * visible note. A staff is initialized once with its planet and reservoir, then again for each
 * verse part. In each frame the update advances the beat, derives the angles from it and compares
 * the old note span with the new one to bind and unbind objects. The presses of the frame are then
 * handed to the next note's object, which calls back into Judge for its verdict, and
 * ResolveElapsed closes the frame. The notes table, indexed by note number, and the collapse state
 * steer nearly every step.
 */
#include "game/scene/planet/CircularStaffController.h"

#include "game/general/LoadedGame.h"
#include "game/general/PlayerStats.h"
#include "game/level/ActivePartDescription.h"
#include "game/level/LevelDefinition.h"
#include "game/level/LevelProgressDescription.h"
#include "game/scene/planet/CircularNoteBarController.h"
#include "game/scene/planet/IGizmoController.h"
#include "game/scene/planet/LongNoteController.h"
#include "game/scene/planet/NotesReservoir.h"
#include "game/scene/planet/PlanetController.h"
#include "game/scene/planet/ShortNoteController.h"
#include "game/scene/planet/reservoir/LongNotesReservoir.h"
#include "game/scene/planet/reservoir/ShortNotesReservoir.h"
#include "library/utils/ExceptionUtils.h"
#include "library/utils/MathUtils.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace Korvale::Tavrine::Game::Scene::Planet
{
namespace
{

using Library::Utils::InvalidOperationException;
using Library::Utils::MathUtils;

constexpr float DEGREES_PER_RADIAN = 180.0F / std::numbers::pi_v<float>;

} // namespace

CircularStaffController::CircularStaffController(int maxNotes)
    : maxControlledNotesCount(maxNotes)
{
}

// Has to run before the per-part Initialize, which reads the planet's ratios and radius, the
// reservoir and the focus time span handed to the base class here.
void CircularStaffController::Initialize(PlanetController* planet, NotesReservoir* reservoir)
{
    Library::Utils::ExceptionUtils::AssertArgumentNotNull(planet, "planetController");
    Library::Utils::ExceptionUtils::AssertArgumentNotNull(reservoir, "noteObjectsReservoir");
    StaffController::Initialize(planet->NoteFocusTimeSpan());
    planetController = planet;
    noteObjectsReservoir = reservoir;
    // The table gets its full size here and is not resized per part. A negative count is clamped
    // first, because cast to an unsigned size it would become a huge one.
    notes.assign(static_cast<std::size_t>(std::max(maxControlledNotesCount, 0)), nullptr);
}

void CircularStaffController::Initialize(IGizmoController* staffGizmo, const Level::StaffData* staffData,
                                         Level::ActivePartDescription* part, float timeToStart)
{
    Library::Utils::ExceptionUtils::AssertArgumentNotNull(staffGizmo, "gizmo");
    Library::Utils::ExceptionUtils::AssertArgumentNotNull(staffData, "staffData");
    Library::Utils::ExceptionUtils::AssertArgumentNotNull(part, "levelPart");
    // Note indices are used directly as slots in the table, so a staff with more notes than slots
    // would write past its end.
    if (maxControlledNotesCount < static_cast<int>(staffData->notes.size()))
    {
        throw InvalidOperationException(
            "Unable to initialize staff controller - too many notes in the staff data.");
    }
    // Objects of a span that is still open sit in the table. Binding a new staff over them would
    // lose the pointers, and they would not get back to their reservoirs.
    if (!IsNoteSpanEmpty(firstActiveNoteIndex, lastActiveNoteIndex))
    {
        throw InvalidOperationException(
            "Unable to initialize staff controller - old staff was not finished.");
    }
    gizmo = staffGizmo;
    defaultDirection = static_cast<CircularOrientation>(staffData->direction);
    // The at() call throws std::out_of_range when the part names a section the level does not
    // have.
    const auto& level = *planetController->PlayedGame().LevelDefinition();
    const Level::LevelSection* section =
        level.levelSections.at(static_cast<std::size_t>(part->characteristic.sectionIndex)).get();
    const double front = CalculateFrontBeats(*staffData);
    const double back = CalculateBackBeats(*staffData);
    // The two steps below read the part, section, data and beat rate passed in here, so they have
    // to follow this call.
    StaffController::Initialize(staffData, part, section, front, back, timeToStart);
    InitializeSectionDependentData();
    InitializeCachedStaffDependentData();
    // The old span 0 to -1 is empty, so notes visible at the start are bound at once. Notes
    // already behind the span at that moment pass through UnbindNote and, having no object, count
    // as failed.
    UpdateInner(0.0F, 0, -1);
}

// The result must lie above a fifth of the cycle and may reach the whole of it. With 20 beats per
// cycle, a ratio of 0.5 gives 10 and passes, while 0.1 gives 2, not above 4, and throws.
double CircularStaffController::CalculateFrontBeats(const Level::StaffData& staffData) const
{
    const float front = planetController->AppearanceRatio() * static_cast<float>(staffData.beatsPerCycle);
    if (front <= static_cast<float>(staffData.beatsPerCycle / 5))
    {
        throw InvalidOperationException("Front beats too low");
    }
    if (front > static_cast<float>(staffData.beatsPerCycle))
    {
        throw InvalidOperationException("Front beats too big");
    }
    return front;
}

// The limits are tighter than in front: above a tenth of the cycle and at most half of it. With 20
// beats per cycle that means more than 2 and no more than 10.
double CircularStaffController::CalculateBackBeats(const Level::StaffData& staffData) const
{
    const float back = planetController->DisappearanceRatio() * static_cast<float>(staffData.beatsPerCycle);
    if (back <= static_cast<float>(staffData.beatsPerCycle / 10))
    {
        throw InvalidOperationException("Back beats too low");
    }
    if (back > static_cast<float>(staffData.beatsPerCycle / 2))
    {
        throw InvalidOperationException("Back beats too big");
    }
    return back;
}

void CircularStaffController::InitializeSectionDependentData()
{
    // The side is read from the part, not from IsLeft, so a part whose staffLeft does not yet
    // point here would silently give this staff the right side's configuration.
    const bool left = levelPart->staffLeft == this;
    const auto& appearance = levelSection->appearanceConfig;
    const auto& effects = levelSection->effectsConfig;
    appearanceConfig = left ? &appearance.leftAppearanceConfig : &appearance.rightAppearanceConfig;
    effectsConfig = left ? &effects.leftEffectsConfig : &effects.rightEffectsConfig;
}

// Law of cosines for the triangle of two planet radii and the gizmo's radius as the chord: with
// both radii 1 the cosine is 0.5 and the result 60 degrees. A gizmo radius above twice the
// planet's leaves the range of acos and gives NaN.
float CircularStaffController::CalculateGizmoDevAngleDeg() const
{
    const float r = gizmo->Radius();
    const float planetRadius = Radius();
    return std::acos(1.0F - r * r / (2.0F * planetRadius * planetRadius)) * DEGREES_PER_RADIAN;
}

// Half the width is the side opposite the angle, with the planet's radius as hypotenuse: width 1
// on radius 1 gives asin(0.5), 30 degrees. A width above twice the radius gives NaN.
float CircularStaffController::CalculateNoteDevAngleDeg(float noteDim) const
{
    return std::asin(noteDim / 2.0F / Radius()) * DEGREES_PER_RADIAN;
}

// A reservoir without a bar template contributes zero, so it does not widen the shared shift,
// which takes the larger of the two angles.
void CircularStaffController::RecalculateNoteDevAnglesDeg()
{
    const auto* shortBar = noteObjectsReservoir->ShortNotesReservoir().NoteBarTemplate();
    const auto* longBar = noteObjectsReservoir->LongNotesReservoir().NoteBarTemplate();
    shortNoteDevAngleDeg = shortBar == nullptr ? 0.0F : CalculateNoteDevAngleDeg(shortBar->OriginalScale().x);
    longNoteBarDevAngleDeg = longBar == nullptr ? 0.0F : CalculateNoteDevAngleDeg(longBar->OriginalScale().x);
}

void CircularStaffController::InitializeCachedStaffDependentData()
{
    beatsPerDegree = static_cast<float>(data->beatsPerCycle) / 360.0F;
    // This speed stays positive in both directions, unlike angleIncrementPerBeatDeg, which carries
    // the sign. With 36 beats per cycle and 2 beats per second it is 20 degrees per second, and
    // the increment is 10 degrees per beat.
    angleDegPerSecond = bps / beatsPerDegree;
    angleIncrementPerBeatDeg = 360.0F / static_cast<float>(data->beatsPerCycle);
    const float gizmoDevAngleDeg = CalculateGizmoDevAngleDeg();
    RecalculateNoteDevAnglesDeg();
    const float noteDevAngleDeg = std::max(shortNoteDevAngleDeg, longNoteBarDevAngleDeg);
    // The distance between gizmo and note centres at the note's own beat. With half angles 5 and
    // 2, 20 degrees per second and a half window of 0.1 seconds it is 9; when the window closes 2
    // degrees have been travelled, and the remaining 7 are exactly the two half angles, so the
    // edges touch.
    const float baseShift = gizmoDevAngleDeg + noteDevAngleDeg + angleDegPerSecond * noteFocusHalfTimeSpan;
    const float gizmoAngle = gizmo->BaseAngle();
    if (defaultDirection == CircularOrientation::CounterClockwise)
    {
        noteBaseAngleDeg = gizmoAngle - baseShift;
        inverseNoteBaseAngleDeg = gizmoAngle + baseShift;
    }
    else
    {
        // The sign must flip before the front and back angles are derived below, since they take
        // their direction from it.
        angleIncrementPerBeatDeg = -angleIncrementPerBeatDeg;
        noteBaseAngleDeg = gizmoAngle + baseShift;
        inverseNoteBaseAngleDeg = gizmoAngle - baseShift;
    }
    frontAngleDeg = static_cast<float>(frontBeats) * angleIncrementPerBeatDeg;
    backAngleDeg = static_cast<float>(backBeats) * angleIncrementPerBeatDeg;
    InitializeTrailData(gizmoDevAngleDeg, noteDevAngleDeg);
    RecalculateNoteBeatSpans();
    // The gizmo's own half angle is widened by the travel during the whole window: 5 + 2 * 20 *
    // 0.1 gives 9 degrees.
    gizmo->UpdateDevAngle(gizmoDevAngleDeg + 2.0F * angleDegPerSecond * noteFocusHalfTimeSpan);
}

// Works out how far behind the gizmo a jump trail may reach before the visible span ends. With 6
// back beats, a half window of 0.2 beats, half angles 5 and 2 and 0.1 beats per degree, the room
// is 6 - (0.6 + 1.4) = 4 beats. The reserve leaves 3.6, which at 2 beats per second is 1.8 seconds
// and a relative end of 0.6.
void CircularStaffController::InitializeTrailData(float gizmoDevAngleDeg, float noteDevAngleDeg)
{
    double room =
        backBeats - (3.0 * noteFocusHalfBeatSpan +
                     2.0 * static_cast<double>((gizmoDevAngleDeg + noteDevAngleDeg) * beatsPerDegree));
    // Guarantees a positive trail duration for everything derived below.
    if (room <= 0.001)
    {
        throw InvalidOperationException("Too small back beats.");
    }
    room -= room * JUMP_TRAIL_REL_RESERVE;
    jumpTrailMaxDuration = static_cast<float>(room / bps);
    relativeBackJumpTrailEnd = static_cast<float>(room / backBeats);
}

void CircularStaffController::RecalculateNoteBeatSpans()
{
    // The increment is negative for clockwise staffs, hence the absolute value. A half angle of 2
    // at 10 degrees per beat spans 0.4 beats.
    longNoteBarBeatSpan = 2.0F * longNoteBarDevAngleDeg / std::abs(angleIncrementPerBeatDeg);
}

void CircularStaffController::UpdateAngle()
{
    // The lead shifts only the drawn angles. Presses are judged against beatsElapsed without it,
    // so changing the lead does not move the timing window.
    const double drawnBeat = beatsElapsed + static_cast<double>(bps) * planetController->VisualLead();
    angleDeg = static_cast<float>(
        MathUtils::NormalizeAngle(drawnBeat * static_cast<double>(angleIncrementPerBeatDeg)));
    inverseAngleDeg = MathUtils::NormalizeAngle(-angleDeg);
}

void CircularStaffController::PerformUpdate(float timeDelta)
{
    // The next note moves on in ResolveElapsed, once the frame's presses have been judged.
    UpdateInner(timeDelta, firstActiveNoteIndex, lastActiveNoteIndex);
}

// The caller passes the old span by value because Advance and CollapseToEnd may move the member
// indices; the difference between the two decides what is bound and unbound.
void CircularStaffController::UpdateInner(float timeDelta, int oldFirst, int oldLast)
{
    switch (collapsedState)
    {
    case Staff::CollapseState::Collapsing:
        // While collapsing, the beat stands still and only the note objects run. The staff ends
        // once no bound note is left uncollapsed; an empty span ends it at the first update.
        if (!IsNoteSpanEmpty(firstActiveNoteIndex, lastActiveNoteIndex))
        {
            PerformNotesUpdate(timeDelta);
            for (int i = firstActiveNoteIndex; i <= lastActiveNoteIndex; ++i)
            {
                const CircularNoteController* note = notes[static_cast<std::size_t>(i)];
                if (note != nullptr && !note->IsCollapsed())
                {
                    return;
                }
            }
        }
        CollapseToEnd();
        UpdateAngle();
        // The state is no longer NotCollapsed here, so the objects go back to their reservoirs
        // without their notes being failed.
        ProcessActiveNotesChange(oldFirst, oldLast);
        return;
    case Staff::CollapseState::Collapsed:
        return;
    case Staff::CollapseState::NotCollapsed:
        Advance(timeDelta);
        UpdateAngle();
        ProcessActiveNotesChange(oldFirst, oldLast);
        if (!IsNoteSpanEmpty(firstActiveNoteIndex, lastActiveNoteIndex))
        {
            PerformNotesUpdate(timeDelta);
        }
        return;
    }
}

void CircularStaffController::PerformNotesUpdate(float timeDelta)
{
    for (int i = firstActiveNoteIndex; i <= lastActiveNoteIndex; ++i)
    {
        if (CircularNoteController* note = notes[static_cast<std::size_t>(i)])
        {
            note->PerformUpdate(timeDelta);
        }
    }
}

// Expects the span to move forward only. From 2-4 to 4-6 it unbinds 2 and 3, then binds 5 and 6.
// From 2-4 to 7-8 it unbinds 2 to 6, where 5 and 6 never had an object, and binds 7 and 8.
// Unbinding comes first, so returned objects are available for the new notes.
void CircularStaffController::ProcessActiveNotesChange(int oldFirst, int oldLast)
{
    const int count = NotesCount();
    // A first index of -1 is read as one past the last note, so everything from the old first
    // index on is unbound.
    const int newFirst = firstActiveNoteIndex == -1 ? count : firstActiveNoteIndex;
    const int oldFirstIndex = oldFirst == -1 ? count : oldFirst;
    for (int i = oldFirstIndex; i < newFirst; ++i)
    {
        UnbindNote(i);
    }
    if (IsNoteSpanEmpty(firstActiveNoteIndex, lastActiveNoteIndex))
    {
        return;
    }
    for (int i = std::max(oldLast + 1, newFirst); i <= lastActiveNoteIndex; ++i)
    {
        BindNote(i);
    }
}

void CircularStaffController::BindNote(int index)
{
    const Level::StaffData::Note& note = NoteAt(index);
    CircularNoteController* object = nullptr;
    if (note.IsLong())
    {
        object = noteObjectsReservoir->LongNotesReservoir().GetObject();
    }
    else
    {
        object = noteObjectsReservoir->ShortNotesReservoir().GetObject();
    }
    notes[static_cast<std::size_t>(index)] = object;
    Level::NoteDynamicData& dynamicData =
        planetController->PlayedGame().LevelProgressDescription()->GetDynamicNoteData(
            levelPart->characteristic, index, IsLeft());
    // The object keeps to this very note: JudgeBar compares note addresses, so the staff data must
    // not move while notes are bound.
    object->Activate(&note, index, &dynamicData, this);
}

void CircularStaffController::UnbindNote(int index)
{
    CircularNoteController* object = notes[static_cast<std::size_t>(index)];
    if (object != nullptr)
    {
        UnbindNote(*object, index);
        return;
    }
    // A collapsing staff drops its notes without a verdict, and this holds for notes that were
    // never bound too.
    if (collapsedState != Staff::CollapseState::NotCollapsed)
    {
        return;
    }
    // The note entered and left the span within one step, so no object ever stood for it.
    const Level::StaffData::Note& note = NoteAt(index);
    if (note.IsLong())
    {
        // Without an object nobody has counted the bars, so the count is calculated from the staff
        // and the note.
        const int barsCount = LongNoteController::CalculateBarsCount(*this, note);
        LongNoteController::ForceFailLongNote(*this, note, index, barsCount, barsCount);
    }
    else
    {
        HandleNoteFailed(note, index);
    }
}

void CircularStaffController::UnbindNote(CircularNoteController& object, int index)
{
    if (collapsedState == Staff::CollapseState::NotCollapsed)
    {
        // The failure has to come before Deactivate, while the object still stands for its note.
        object.ForceFail();
    }
    const bool isLong = NoteAt(index).IsLong();
    object.Deactivate();
    notes[static_cast<std::size_t>(index)] = nullptr;
    if (isLong)
    {
        // The downcast holds because BindNote chose the reservoir by the same IsLong test on the
        // same note.
        noteObjectsReservoir->LongNotesReservoir().ReturnObject(static_cast<LongNoteController*>(&object));
    }
    else
    {
        noteObjectsReservoir->ShortNotesReservoir().ReturnObject(static_cast<ShortNoteController*>(&object));
    }
}

void CircularStaffController::StartCollapsing()
{
    // The base class goes first so that the staff's state has changed before the notes hear of it.
    // Objects stay bound here; UpdateInner releases them when all have collapsed.
    StaffController::StartCollapsing();
    if (IsNoteSpanEmpty(firstActiveNoteIndex, lastActiveNoteIndex))
    {
        return;
    }
    for (int i = firstActiveNoteIndex; i <= lastActiveNoteIndex; ++i)
    {
        if (CircularNoteController* note = notes[static_cast<std::size_t>(i)])
        {
            note->StartCollapsing();
        }
    }
}

bool CircularStaffController::StartAction(double beat)
{
    // Cleared before the early returns, so a press that reaches no object does not leave the
    // previous press's result behind.
    lastJudgedPress.reset();
    if (collapsedState != Staff::CollapseState::NotCollapsed || nextNoteIndex < 0)
    {
        return false;
    }
    // A press cannot be judged ahead of the staff: at 10.1 elapsed beats, a press at 10.3 counts
    // as 10.1, while one at 9.9 keeps its own earlier beat.
    const double judgedBeat = std::min(beat, beatsElapsed);
    // A note that ended before the press's window is missed whatever the press does; the press
    // concerns the note after it.
    FindNextNote(judgedBeat);
    if (nextNoteIndex < 0)
    {
        return false;
    }
    if (CircularNoteController* note = notes[static_cast<std::size_t>(nextNoteIndex)])
    {
        const double notePosition = NoteAt(nextNoteIndex).position;
        pressBeat = judgedBeat;
        pressVerdict = JumpType::None;
        // While this is set, Judge folds its answers into pressVerdict. It is cleared on an
        // exception too, otherwise later calls outside a press would go on being recorded.
        judging = true;
        try
        {
            note->StartAction();
        }
        catch (...)
        {
            judging = false;
            throw;
        }
        judging = false;
        // A press judged at 9.9 for a note at 10 is stored as -0.1.
        lastJudgedPress = JudgedPress{judgedBeat - notePosition, pressVerdict};
    }
    return true;
}

// Does nothing once collapsing has begun, so the notes of a canceled cycle are not settled as
// misses here.
void CircularStaffController::ResolveElapsed()
{
    if (collapsedState != Staff::CollapseState::NotCollapsed)
    {
        return;
    }
    if (!IsNoteSpanEmpty(firstActiveNoteIndex, lastActiveNoteIndex))
    {
        for (int i = firstActiveNoteIndex; i <= lastActiveNoteIndex; ++i)
        {
            if (CircularNoteController* note = notes[static_cast<std::size_t>(i)])
            {
                note->ResolveElapsed();
            }
        }
    }
    FindNextNote();
}

// Takes the next note as it stands, without searching again at a beat as StartAction does. The
// judging flag stays off, so verdicts given on the way do not count as a press and lastJudgedPress
// is untouched.
bool CircularStaffController::ResolvePowerAction()
{
    if (collapsedState != Staff::CollapseState::NotCollapsed || nextNoteIndex < 0)
    {
        return false;
    }
    if (CircularNoteController* note = notes[static_cast<std::size_t>(nextNoteIndex)])
    {
        note->StartPowerAction();
    }
    return true;
}

JumpType CircularStaffController::Judge(const CircularNoteController& noteController, double barBeat,
                                        bool checkEnergy) const
{
    const JumpType verdict = JudgeBar(noteController, barBeat, checkEnergy);
    if (judging)
    {
        // A long note may ask once per bar, and the largest answer wins. This relies on JumpType's
        // values being ordered from worst to best.
        pressVerdict = std::max(pressVerdict, verdict);
    }
    return verdict;
}

// The order of the tests decides the answer: without energy, even a touch that came too early
// yields None and not Hop when energy is checked.
JumpType CircularStaffController::JudgeBar(const CircularNoteController& noteController, double barBeat,
                                           bool checkEnergy) const
{
    if (noteController.IsCollapsing() ||
        (checkEnergy && !planetController->PlayedGame().PlayerStats().HasMatchEnergy()))
    {
        return JumpType::None;
    }
    noteController.RequireRunningForJudgement();
    const Note& note = *noteController.BoundNote();
    // Identity is tested by address, so two notes with equal data are still told apart.
    if (nextNoteIndex < 0 || &note != &NoteAt(nextNoteIndex))
    {
        return JumpType::None;
    }
    if (!IsFocused(note))
    {
        return JumpType::Hop;
    }
    if (note.IsLong() && !(ActionInProgress() || noteController.PowerActionRunning()))
    {
        return JumpType::None;
    }
    // The note being in focus is not enough; this bar's own beat must be in focus as well, which
    // matters for the bars of a long note.
    return IsFocused(barBeat) ? JumpType::Match : JumpType::None;
}

bool CircularStaffController::CheckIfCurrent() const
{
    const Level::ActivePartDescription* current =
        planetController->PlayedGame().LevelProgressDescription()->CurrentPart();
    // Parts are compared by their characteristic, not by address. Without a current part, or
    // before this staff has been given one, the answer is false.
    return current != nullptr && levelPart != nullptr && current->characteristic == levelPart->characteristic;
}

// The collapse state is not consulted, so collapsing notes go on following the camera until they
// are unbound.
void CircularStaffController::PerformPostCameraUpdate(const Engine::Camera& sceneCamera)
{
    if (IsNoteSpanEmpty(firstActiveNoteIndex, lastActiveNoteIndex))
    {
        return;
    }
    for (int i = firstActiveNoteIndex; i <= lastActiveNoteIndex; ++i)
    {
        if (CircularNoteController* note = notes[static_cast<std::size_t>(i)])
        {
            note->PerformPostCameraUpdate(sceneCamera);
        }
    }
}

bool CircularStaffController::IsNextNoteFirstBarRunning() const
{
    const CircularNoteController* note = BoundNoteObject(nextNoteIndex);
    return note != nullptr && note->IsFirstBarRunning();
}

CircularNoteController* CircularStaffController::BoundNoteObject(int noteIndex) const
{
    // Covers the -1 of a staff without a next note, which IsNextNoteFirstBarRunning passes on
    // unchecked. The upper limit is the table's size, not the staff's note count; slots without a
    // bound note hold null anyway.
    if (noteIndex < 0 || noteIndex >= static_cast<int>(notes.size()))
    {
        return nullptr;
    }
    return notes[static_cast<std::size_t>(noteIndex)];
}

float CircularStaffController::Radius() const
{
    return planetController->Radius();
}

float CircularStaffController::GizmoAngleDeg() const
{
    return gizmo->BaseAngle();
}

bool CircularStaffController::ActionInProgress() const
{
    return gizmo->ActionInProgress();
}

bool CircularStaffController::IsLeft() const
{
    // Both sides of the comparison need the per-part Initialize to have set the gizmo. BindNote
    // uses the answer to pick the progress data of the right side.
    return gizmo == planetController->GizmoLeft();
}

} // namespace Korvale::Tavrine::Game::Scene::Planet
