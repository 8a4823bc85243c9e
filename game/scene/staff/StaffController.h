#pragma once

// The timing core of one staff of one verse cycle: the beats elapsed on the staff, the span of notes
// on screen, the next note to be played, the player's timing window, and the four note events that
// the planet turns into sound, energy and progress. Positions and spans are in beats on the staff's
// own axis (beat 0 is where its verse part's audio starts); times are in seconds. A staff object is
// pooled and prepared again for part after part.

#include "engine/scene/Component.h"
#include "game/level/IPartStaffController.h"
#include "game/level/StaffData.h"
#include "game/scene/staff/CollapseState.h"
#include "library/utils/Event.h"

namespace Korvale::Tavrine::Game::Level
{
struct ActivePartDescription;
struct LevelSection;
} // namespace Korvale::Tavrine::Game::Level

namespace Korvale::Tavrine::Game::Scene::Staff
{

class StaffController : public Engine::Component, public Level::IPartStaffController
{
public:
    using Note = Level::StaffData::Note;
    // (source staff, note, note index).
    using NoteEventHandler = Library::Utils::Event<StaffController&, const Note&, int>;
    // (source staff, note, note index, bars count).
    using NoteBarEventHandler = Library::Utils::Event<StaffController&, const Note&, int, int>;

    NoteEventHandler& NoteMatched() { return noteMatched; }
    NoteEventHandler& NoteFailed() { return noteFailed; }
    NoteBarEventHandler& NoteLongBarMatched() { return noteLongBarMatched; }
    NoteBarEventHandler& NoteLongBarFailed() { return noteLongBarFailed; }

    // Each raises its event with this staff as the source.
    virtual void HandleNoteMatched(const Note& note, int noteIndex);
    virtual void HandleNoteLongBarMatched(const Note& note, int noteIndex, int barsCount);
    virtual void HandleNoteFailed(const Note& note, int noteIndex);
    virtual void HandleNoteLongBarFailed(const Note& note, int noteIndex, int barsCount);

    // Once, when the pooled object is prepared: the full width of the timing window in seconds.
    virtual void Initialize(float noteFocusTimeSpan);
    // Advances the staff by the time the level's audio advanced this frame; only while not collapsing.
    virtual void PerformUpdate(float deltaTime);
    void StartCollapsing() override;
    // The player touched this staff's side at `pressBeat` (at most the current beat); true when the
    // touch was used up here.
    virtual bool StartAction(double pressBeat) = 0;
    // The beat on this staff `seconds` of audio before now.
    double BeatBefore(double seconds) const { return beatsElapsed - static_cast<double>(bps) * seconds; }

    void OnNoteMatched(const Note& note, int noteIndex) { noteMatched.Raise(*this, note, noteIndex); }
    void OnNoteLongBarMatched(const Note& note, int noteIndex, int barsCount)
    {
        noteLongBarMatched.Raise(*this, note, noteIndex, barsCount);
    }
    void OnNoteFailed(const Note& note, int noteIndex) { noteFailed.Raise(*this, note, noteIndex); }
    void OnNoteLongBarFailed(const Note& note, int noteIndex, int barsCount)
    {
        noteLongBarFailed.Raise(*this, note, noteIndex, barsCount);
    }

    // Prepares the staff for a new part; timeToStart is the time left until the part's audio starts
    // (0 for the part already playing).
    void Initialize(const Level::StaffData* staffData, Level::ActivePartDescription* levelPart,
                    const Level::LevelSection* levelSection, double frontBeats, double backBeats,
                    float timeToStart);
    void ResetToStart(float timeToStart);

    // The focus queries below measure from this beat: the beat of the press being judged while one is,
    // the current beat otherwise.
    double JudgedBeat() const { return judging ? pressBeat : beatsElapsed; }
    // Within half a window of the judged beat.
    bool IsFocused(double position) const;
    // The note's extent touches the window, both ends included.
    bool IsFocused(const Note& note) const;
    // The beat has been reached and is at most half a window behind.
    bool IsFocusedOptimal(double position) const;
    bool IsFocusedOptimal(const Note& note) const { return IsFocusedOptimal(note.position); }
    // Behind the late edge of the window at the current beat: the one rule by which a note is missed.
    bool IsElapsed(double position) const;
    // The next note when it is focused, else -1: only the next note can ever be the focused one.
    int GetFocusedNoteIndex() const;
    static bool IsNoteSpanEmpty(int first, int last) { return first < 0 || last < 0 || last < first; }
    // Seconds until the note's beat; negative once it has passed.
    float GetTimeToNoteStart(int noteIndex) const;
    // Seconds a long note lasts; 0 for a short note.
    float GetNoteDuration(int noteIndex) const;
    // Puts every note of a collapsing staff behind the back edge at once; the staff is then done.
    void CollapseToEnd();

    double FrontBeats() const { return frontBeats; }
    double BackBeats() const { return backBeats; }
    double BeatsElapsed() const { return beatsElapsed; }
    int NextNoteIndex() const { return nextNoteIndex; }
    int FirstActiveNoteIndex() const { return firstActiveNoteIndex; }
    int LastActiveNoteIndex() const { return lastActiveNoteIndex; }
    double NoteFocusHalfBeatSpan() const { return noteFocusHalfBeatSpan; }
    float NoteFocusHalfTimeSpan() const { return noteFocusHalfTimeSpan; }
    float Bps() const { return bps; }
    Level::ActivePartDescription* LevelPart() const { return levelPart; }
    const Level::LevelSection* LevelSection() const { return levelSection; }
    const Level::StaffData* Data() const { return data; }
    CollapseState CollapsedState() const { return collapsedState; }
    bool IsDone() const override { return firstActiveNoteIndex == -1; }

protected:
    // PerformUpdate without moving the next note, for a staff that judges the frame's presses first.
    void Advance(float deltaTime);
    void ProceedBeat(float deltaTime);
    void UpdateActiveNotes();
    void FindNextNote();
    // Moves the next note past every note that ended before the window's late edge at `beat`.
    void FindNextNote(double beat);
    int NotesCount() const { return static_cast<int>(data->notes.size()); }
    const Note& NoteAt(int noteIndex) const;

    const Level::StaffData* data = nullptr;
    Level::ActivePartDescription* levelPart = nullptr;
    const Level::LevelSection* levelSection = nullptr;
    float noteFocusTimeSpan = 0.0F;
    float noteFocusHalfTimeSpan = 0.0F;
    float bps = 0.0F;
    double noteFocusHalfBeatSpan = 0.0;
    double frontBeats = 0.0;
    double backBeats = 0.0;
    double beatsElapsed = 0.0;
    int firstActiveNoteIndex = -1;
    int lastActiveNoteIndex = -1;
    int nextNoteIndex = -1;
    CollapseState collapsedState = CollapseState::NotCollapsed;
    double pressBeat = 0.0;
    bool judging = false;

private:
    NoteEventHandler noteMatched;
    NoteEventHandler noteFailed;
    NoteBarEventHandler noteLongBarMatched;
    NoteBarEventHandler noteLongBarFailed;
};

} // namespace Korvale::Tavrine::Game::Scene::Staff
