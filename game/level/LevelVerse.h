#pragma once

// One verse of a section: a back track and the two hands' staves. A verse is an asset of its own, so
// one verse may be played by several sections or several times in one section.

#include "game/level/StaffData.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Korvale::Tavrine::Game::Level
{

struct LevelVerse
{
    // Resource path of the back track; its logical length is the verse's duration.
    std::string backTrackResource;
    std::optional<StaffData> leftStaffData;
    std::optional<StaffData> rightStaffData;
    // Seconds from the start of the verse's tracks to its first beat.
    float timeShift = 0.12F;
    // Seconds by which a brief note's excerpt starts before the note.
    float briefShift = 0.06F;
    // The file the verse was read from, named by its failures; empty for a verse built in code.
    std::string assetFile;

    int NotesCount() const;
    // A level-validation failure when a staff is missing (as Validate reports it).
    const StaffData& GetStaffData(bool isLeft) const;
    // Appends the back track and the left and right staves' tracks that the list does not hold yet,
    // as views that last as long as the verse.
    void CollectTracks(std::vector<std::string_view>& tracks) const;
    // Both staves' checks, and shifts that are not negative; a verse read from a file names the file
    // and the staff in its failures.
    void Validate() const;
};

} // namespace Korvale::Tavrine::Game::Level
