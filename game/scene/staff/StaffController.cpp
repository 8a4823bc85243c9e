/*
 * Tracks a staff's position in beats and, from it, the range of active notes, the next note and
 * the notes within the focus window. The focus span is set first, then the staff data, which
 * converts that span to beats and resets the staff. PerformUpdate advances the beat, then the
 * active range, then the next note; the indices only move forward until ResetToStart, with -1 once
 * the notes have run out. Collapsing stops these updates, and CollapseToEnd moves the beat past
 * the last note in one step.
 */
#include "game/scene/staff/StaffController.h"

#include "library/utils/ExceptionUtils.h"

namespace Korvale::Tavrine::Game::Scene::Staff
{

using Library::Utils::ArgumentOutOfRangeException;
using Library::Utils::ExceptionUtils;
using Library::Utils::InvalidOperationException;

void StaffController::HandleNoteMatched(const Note& note, int noteIndex)
{
    OnNoteMatched(note, noteIndex);
}

void StaffController::HandleNoteLongBarMatched(const Note& note, int noteIndex, int barsCount)
{
    OnNoteLongBarMatched(note, noteIndex, barsCount);
}

void StaffController::HandleNoteFailed(const Note& note, int noteIndex)
{
    OnNoteFailed(note, noteIndex);
}

void StaffController::HandleNoteLongBarFailed(const Note& note, int noteIndex, int barsCount)
{
    OnNoteLongBarFailed(note, noteIndex, barsCount);
}

// Has to run before the other overload, which turns the half span into beats; a new span takes
// effect in beats only when that overload runs again.
void StaffController::Initialize(float focusTimeSpan)
{
    noteFocusTimeSpan = focusTimeSpan;
    noteFocusHalfTimeSpan = focusTimeSpan * 0.5F;
}

void StaffController::Initialize(const Level::StaffData* staffData, Level::ActivePartDescription* part,
                                 const Level::LevelSection* section, double front, double back,
                                 float timeToStart)
{
    ExceptionUtils::AssertArgumentNotNull(staffData, "staffData");
    ExceptionUtils::AssertArgumentNotNull(part, "levelPart");
    ExceptionUtils::AssertArgumentNotNull(section, "levelSection");
    if (timeToStart < 0.0F)
    {
        throw ArgumentOutOfRangeException("timeToStart", "Unable to initialize staff as already started.");
    }
    data = staffData;
    levelPart = part;
    levelSection = section;
    frontBeats = front;
    backBeats = back;
    // At 120 bpm this is 2 beats per second, so a half span of 0.1 s becomes 0.2 beats.
    bps = data->bpm / 60.0F;
    noteFocusHalfBeatSpan = static_cast<double>(bps * noteFocusHalfTimeSpan);
    // Comes last because it reads bps, frontBeats and the notes set above.
    ResetToStart(timeToStart);
}

void StaffController::ResetToStart(float timeToStart)
{
    nextNoteIndex = 0;
    collapsedState = CollapseState::NotCollapsed;
    firstActiveNoteIndex = 0;
    // First 0 with last -1 is the empty range; the loop below then takes in the notes already
    // within frontBeats.
    lastActiveNoteIndex = -1;
    // The beat is negative before the start: at 2 beats per second and 3 s to go it is -6, and
    // with 8 front beats the notes up to position 2 are active at once.
    beatsElapsed = static_cast<double>(-bps * timeToStart);
    while (lastActiveNoteIndex + 1 < NotesCount() &&
           NoteAt(lastActiveNoteIndex + 1).position <= beatsElapsed + frontBeats)
    {
        ++lastActiveNoteIndex;
    }
}

void StaffController::PerformUpdate(float deltaTime)
{
    if (collapsedState != CollapseState::NotCollapsed)
    {
        return;
    }
    // The beat has to move first, since the active range and the next note are both derived from
    // it.
    Advance(deltaTime);
    FindNextNote();
}

void StaffController::Advance(float deltaTime)
{
    ProceedBeat(deltaTime);
    UpdateActiveNotes();
}

void StaffController::ProceedBeat(float deltaTime)
{
    beatsElapsed += static_cast<double>(bps * deltaTime);
}

void StaffController::UpdateActiveNotes()
{
    const double backEdge = beatsElapsed - backBeats;
    // Tests the note's end, so a long note stays active until its tail has passed the back edge.
    // Once the last note has passed, the index becomes -1 and this block is skipped.
    if (firstActiveNoteIndex >= 0 && NoteAt(firstActiveNoteIndex).PositionEnd() < backEdge)
    {
        int index = firstActiveNoteIndex + 1;
        while (index < NotesCount() && NoteAt(index).PositionEnd() < backEdge)
        {
            ++index;
        }
        firstActiveNoteIndex = index < NotesCount() ? index : -1;
    }
    // A loop, because one long frame can bring in several notes. It stops at the first note too
    // far ahead, so it relies on notes ordered by position.
    while (lastActiveNoteIndex + 1 < NotesCount() &&
           NoteAt(lastActiveNoteIndex + 1).position <= beatsElapsed + frontBeats)
    {
        ++lastActiveNoteIndex;
    }
}

void StaffController::FindNextNote()
{
    FindNextNote(beatsElapsed);
}

void StaffController::FindNextNote(double beat)
{
    if (nextNoteIndex < 0)
    {
        return;
    }
    const double lateEdge = beat - noteFocusHalfBeatSpan;
    // A note remains next until its end lies more than the half span behind. At beat 10 with a
    // half span of 0.2, an end at 9.9 still counts and one at 9.7 is passed over.
    if (NoteAt(nextNoteIndex).PositionEnd() >= lateEdge)
    {
        return;
    }
    int index = nextNoteIndex + 1;
    while (index < NotesCount() && NoteAt(index).PositionEnd() < lateEdge)
    {
        ++index;
    }
    nextNoteIndex = index < NotesCount() ? index : -1;
}

// The window is centred on JudgedBeat(), whereas IsElapsed and the per-frame search for the next
// note work from beatsElapsed.
bool StaffController::IsFocused(double position) const
{
    const double distance = position - JudgedBeat();
    return (distance < 0.0 ? -distance : distance) <= noteFocusHalfBeatSpan;
}

bool StaffController::IsFocused(const Note& note) const
{
    const double beat = JudgedBeat();
    // The note and the window only need to overlap, so a long note is focused along its whole
    // length: from 4 to 8 with a half span of 0.2, it is focused for beats 3.8 to 8.2.
    return note.position <= beat + noteFocusHalfBeatSpan &&
           note.PositionEnd() >= beat - noteFocusHalfBeatSpan;
}

bool StaffController::IsFocusedOptimal(double position) const
{
    const double beat = JudgedBeat();
    // Accepts only the half of the window in which the position has been reached. Position 4 with
    // a half span of 0.2 passes for beats 4 to 4.2, while IsFocused also takes those from 3.8.
    return beat - noteFocusHalfBeatSpan <= position && position <= beat;
}

bool StaffController::IsElapsed(double position) const
{
    return position < beatsElapsed - noteFocusHalfBeatSpan;
}

int StaffController::GetFocusedNoteIndex() const
{
    // Only the next note is tested, so when two notes share the window the earlier one is returned
    // until FindNextNote moves on.
    return nextNoteIndex >= 0 && IsFocused(NoteAt(nextNoteIndex)) ? nextNoteIndex : -1;
}

float StaffController::GetTimeToNoteStart(int noteIndex) const
{
    if (data == nullptr || noteIndex < 0 || noteIndex >= NotesCount())
    {
        throw ArgumentOutOfRangeException("noteIndex");
    }
    // Negative once the note has started. At 2 beats per second, position 6 seen from beat 5 is
    // 0.5 s away.
    return static_cast<float>((NoteAt(noteIndex).position - beatsElapsed) / bps);
}

float StaffController::GetNoteDuration(int noteIndex) const
{
    if (data == nullptr || noteIndex < 0 || noteIndex >= NotesCount())
    {
        throw ArgumentOutOfRangeException("noteIndex");
    }
    const Note& note = NoteAt(noteIndex);
    // Converts beats to seconds: 4 beats at 120 bpm last 2 s.
    return note.IsLong() ? note.duration / (data->bpm / 60.0F) : 0.0F;
}

// The state goes from NotCollapsed to Collapsing to Collapsed, and each step is accepted once;
// ResetToStart returns it to the beginning.
void StaffController::StartCollapsing()
{
    if (collapsedState != CollapseState::NotCollapsed)
    {
        throw InvalidOperationException("Unable to start collapsing staff - collapsing already started.");
    }
    collapsedState = CollapseState::Collapsing;
}

void StaffController::CollapseToEnd()
{
    if (collapsedState == CollapseState::Collapsed)
    {
        throw InvalidOperationException("Unable to collapse staff to the end - already collapsed.");
    }
    if (collapsedState == CollapseState::NotCollapsed)
    {
        throw InvalidOperationException("Unable to collapse staff to the end - collapsing not started.");
    }
    // A negative beat is first cancelled to 0, so the back edge surely clears the last note. From
    // beat -6, with the last end at 16 and 2 back beats, the sum adds 26 and lands on 20, with the
    // back edge at 18.
    beatsElapsed +=
        (beatsElapsed < 0.0 ? -beatsElapsed : 0.0) + NoteAt(NotesCount() - 1).PositionEnd() + 2.0 * backBeats;
    UpdateActiveNotes();
    if (firstActiveNoteIndex != -1)
    {
        throw InvalidOperationException(
            "Unexpected first active note - when moved past the visible boundary, "
            "it has to be equal to -1.");
    }
    if (lastActiveNoteIndex != NotesCount() - 1)
    {
        throw InvalidOperationException("Unexpected last active note - when moved past the visible boundary, "
                                        "it has to be equal to last note index.");
    }
    // Called directly because PerformUpdate returns early in this state.
    FindNextNote();
    // Set last, so a failed check above leaves the staff in Collapsing.
    collapsedState = CollapseState::Collapsed;
}

// The index is not checked here; callers have to rule out -1 and the end of the list first.
const StaffController::Note& StaffController::NoteAt(int noteIndex) const
{
    return data->notes[static_cast<std::size_t>(noteIndex)];
}

} // namespace Korvale::Tavrine::Game::Scene::Staff
