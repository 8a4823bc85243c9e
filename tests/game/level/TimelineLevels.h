/*
 * Lets a test write a level as nested lists of beat positions: MakeLevel wraps verses from
 * MakeVerse, which fills both hands through ShortNotes, and the track names are fixed placeholders
 * that don't differ between verses.
 */
#pragma once

// Small levels in code for the timeline's tests, and staves whose progress a test decides.

#include "game/level/IPartStaffController.h"
#include "game/level/LevelDefinition.h"
#include "game/level/LevelSection.h"
#include "game/level/LevelVerse.h"

#include <memory>
#include <vector>

namespace Korvale::Tavrine::Game::Level::Testing
{

// The two flags are independent: StartCollapsing only records the request, and the staff reports
// itself done when the test sets that flag.
class FakeStaff final : public IPartStaffController
{
public:
    bool IsDone() const override { return done; }
    void StartCollapsing() override { collapsing = true; }

    bool done = false;
    bool collapsing = false;
};

inline StaffData ShortNotes(std::vector<double> positions)
{
    // At 120 bpm a turn of 8 beats lasts 4 s, so position 2 lies 1 s into the verse.
    StaffData staff;
    staff.bpm = 120;
    staff.beatsPerCycle = 8;
    for (double position : positions)
    {
        staff.notes.push_back({position, 0.0F, false, false});
    }
    staff.audioTrackResource = "track";
    return staff;
}

inline std::shared_ptr<const LevelVerse> MakeVerse(std::vector<double> left, std::vector<double> right)
{
    auto verse = std::make_shared<LevelVerse>();
    verse->backTrackResource = "back";
    verse->leftStaffData = ShortNotes(std::move(left));
    verse->rightStaffData = ShortNotes(std::move(right));
    return verse;
}

inline std::shared_ptr<const LevelDefinition>
MakeLevel(std::vector<std::vector<std::shared_ptr<const LevelVerse>>> sections)
{
    auto level = std::make_shared<LevelDefinition>();
    for (auto& verses : sections)
    {
        auto section = std::make_shared<LevelSection>();
        section->preTrackResource = "pre";
        // The sections were taken by value, so each list of verses can be moved out; an empty
        // outer list gives a level without sections.
        section->verses = std::move(verses);
        level->levelSections.push_back(section);
    }
    level->postTrackResource = "post";
    return level;
}

// Section 0 plays verses A (3 notes) and B (2 notes), section 1 verse C (2 notes).
inline std::shared_ptr<const LevelDefinition> TwoSectionLevel()
{
    return MakeLevel({{MakeVerse({0, 2}, {1}), MakeVerse({0}, {1})}, {MakeVerse({0}, {1})}});
}

} // namespace Korvale::Tavrine::Game::Level::Testing
