#pragma once

// One hand's staff of a verse: the rhythm the player reproduces with that hand while the verse
// plays. Positions and durations of notes are in beats; the tempo converts beats to seconds.

#include <string>
#include <vector>

namespace Korvale::Tavrine::Game::Level
{

struct StaffData
{
    // Beats from which a note is long (held by the player); a short note lasts exactly 0 beats.
    static constexpr float LONG_DURATION_THRESHOLD = 0.5F;
    // Far beyond any level; they keep the timing sums finite and the beat counts within an int.
    static constexpr float MAX_BPM = 1000.0F;
    static constexpr int MAX_BEATS_PER_CYCLE = 1024;
    static constexpr double MAX_POSITION = 1.0e6;

    enum class Direction
    {
        Clockwise = 0,
        CounterClockwise = 1,
    };

    struct Note
    {
        // Start in beats from the start of the verse's tracks.
        double position = 0.0;
        // Length in beats: 0 for a short note, at least LONG_DURATION_THRESHOLD for a long one.
        float duration = 0.0F;
        // The note travels against its staff's direction and reaches the gizmo from the other side.
        bool invertedDirection = false;
        // A short note that, matched late, lets a brief excerpt of its staff's track sound.
        bool isBrief = false;

        bool IsLong() const { return duration >= LONG_DURATION_THRESHOLD; }
        double PositionEnd() const { return position + duration; }
    };

    // The way the staff's notes travel around the planet towards their gizmo.
    Direction direction = Direction::Clockwise;
    // Beats in one full turn around the planet.
    int beatsPerCycle = 0;
    float bpm = 0.0F;
    // In time order.
    std::vector<Note> notes;
    // Resource path of this hand's instrument track.
    std::string audioTrackResource;

    float GetTimeFromBeats(double beats) const { return static_cast<float>(beats / (bpm / 60.0F)); }
    // A level-validation failure without notes or track, for a tempo or a turn beyond the limits, and
    // for the first note (named by its index) at a negative position, of a length that is neither
    // short nor long, or starting before the previous note ends; an invalid-operation failure for a
    // tempo below 10 or fewer than 5 beats per turn.
    void Validate() const;
};

} // namespace Korvale::Tavrine::Game::Level
