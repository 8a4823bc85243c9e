/*
 * Checks a staff's own data without its audio and throws at the first problem. The limits on tempo
 * and beats come before the walk over the notes, where each note is also compared with the one
 * before it. The helpers word the numbers and the index of a failing note.
 */
#include "game/level/StaffData.h"

#include "game/level/LevelValidationException.h"

#include <cstdio>
#include <string>

namespace Korvale::Tavrine::Game::Level
{
namespace
{

// %g drops trailing zeros, so 0.5 prints as "0.5" and 1000 as "1000".
std::string Number(double value)
{
    char text[32];
    std::snprintf(text, sizeof text, "%g", value);
    return text;
}

[[noreturn]] void FailNote(std::size_t index, const std::string& problem)
{
    throw LevelValidationException("Staff note " + std::to_string(index) + " " + problem + ".");
}

} // namespace

using Library::Utils::InvalidOperationException;

void StaffData::Validate() const
{
    if (notes.empty())
    {
        throw LevelValidationException("Staff notes cannot be null or empty.");
    }
    if (bpm < 10.0F)
    {
        throw InvalidOperationException("Staff BPM has to be >= 10.");
    }
    // A NaN tempo passes the test above, since comparisons with NaN are false, and is caught by
    // this negated one.
    if (!(bpm <= MAX_BPM))
    {
        throw LevelValidationException("Staff BPM has to be <= " + Number(MAX_BPM) + ".");
    }
    if (beatsPerCycle <= 4)
    {
        throw InvalidOperationException("Staff beats per cycle has to be >= 5");
    }
    if (beatsPerCycle > MAX_BEATS_PER_CYCLE)
    {
        throw LevelValidationException(
            "Staff beats per cycle has to be <= " + std::to_string(MAX_BEATS_PER_CYCLE) + ".");
    }
    if (audioTrackResource.empty())
    {
        throw LevelValidationException("Staff audio track cannot be null or empty.");
    }
    // A note that starts before the previous one ends would be shown while that one is still held:
    // the staff's pool of notes is sized for notes one after the other.
    for (std::size_t i = 0; i < notes.size(); ++i)
    {
        const Note& note = notes[i];
        if (!(note.position >= 0.0 && note.position <= MAX_POSITION))
        {
            FailNote(i, "has position " + Number(note.position) + ", outside 0 … " + Number(MAX_POSITION));
        }
        // Refuses 0.3 and negative lengths; the upper limit also keeps out infinity.
        if (note.duration != 0.0F && !(note.IsLong() && note.duration <= MAX_POSITION))
        {
            FailNote(i, "lasts " + Number(note.duration) + " beats: a short note lasts 0, a long one from " +
                            Number(LONG_DURATION_THRESHOLD) + " to " + Number(MAX_POSITION));
        }
        // A note at beat 4 lasting 2 ends at 6, so the next may start at 6.5 but not at 6.
        if (i > 0 && note.position <= notes[i - 1].PositionEnd())
        {
            FailNote(i, "starts at beat " + Number(note.position) + ", not after note " +
                            std::to_string(i - 1) + " ends at beat " + Number(notes[i - 1].PositionEnd()));
        }
    }
}

} // namespace Korvale::Tavrine::Game::Level
