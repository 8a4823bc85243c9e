#pragma once

// A level as the game will see it, worked out from its score: sections with their pre tracks, verses
// with their back tracks and the two staves' note charts, the post track, the menu's demo loop and the
// sound effects, with every clip that has to be rendered for them.

#include "tools/levelgen/ClipRecipe.h"
#include "tools/levelgen/Score.h"

#include <map>
#include <string>
#include <vector>

namespace Korvale::Tavrine::Tools::LevelGen
{

struct PlannedNote
{
    double position = 0; // beats from the start of the verse's tracks
    double duration = 0; // beats held; 0 for a short note
    bool inverted = false;
    bool brief = false;
    double soundStart = 0; // seconds in the hand's track where the note's sound starts and stops
    double soundEnd = 0;
};

struct PlannedStaff
{
    enum class Direction
    {
        Clockwise = 0,
        CounterClockwise = 1,
    };

    Direction direction = Direction::Clockwise;
    int beatsPerCycle = 8;
    double bpm = 0;
    std::string track;
    std::vector<PlannedNote> notes;
};

struct PlannedVerse
{
    std::string name;
    std::string backTrack;
    PlannedStaff left;
    PlannedStaff right;
    double timeShift = 0; // seconds from the start of the tracks to the verse's first beat
    double seconds = 0;   // the verse's duration: its back track without the overlap
    int NotesCount() const { return static_cast<int>(left.notes.size() + right.notes.size()); }
};

struct PlannedSection
{
    std::string name;
    std::string preTrack;
    double preSeconds = 0; // the pre part's duration: its track without the overlap
    std::vector<std::string> verses;
    const Palette* palette = nullptr;
    int turn = 8;
    double diamondSeconds = -1; // tutorial: when its diamond shows, after the first verse begins
};

struct LevelEffects
{
    std::string noteLeftFail;
    std::string noteRightFail;
    std::string winBack;
    std::string lossBack;
    std::string rewardGain;
    std::string diamondAppearance;
    std::string diamondCollect;
};

struct LevelPlan
{
    double bpm = 0;
    std::vector<PlannedSection> sections;
    std::map<std::string, PlannedVerse> verses;
    std::string postTrack;
    double postSeconds = 0;
    std::string demoTrack;
    double demoSeconds = 0;
    LevelEffects effects;
    std::vector<ClipRecipe> clips;

    // One pass of the level: every pre part, one cycle of every section and the post part.
    double LengthSeconds() const;
    int NotesCount() const;
    int LongNotesCount() const;
    int InvertedNotesCount() const;
};

} // namespace Korvale::Tavrine::Tools::LevelGen
