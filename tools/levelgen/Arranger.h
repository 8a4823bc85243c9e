#pragma once

// Works out a level from its score: lays every block's parts out in time, voices the chords, derives
// each verse's note charts from the same hand notes that its hand tracks sound, and checks that the
// level will play whatever the game's staff tuning is (see docs/levels.md for the rules). What the
// catalogue asks of its levels besides is LevelRules'.

#include "tools/levelgen/LevelPlan.h"
#include "tools/levelgen/Score.h"

#include <string>

namespace Korvale::Tavrine::Tools::LevelGen
{

class Arranger
{
public:
    // The first beat of every track comes this many beats after the track starts, so that no sound
    // starts on the clip's very first sample; it is the verses' time shift.
    static constexpr double LEAD_BEATS = 0.125;
    // Back, pre and post tracks run this much longer than their part, so the next part starts under
    // their last sound.
    static constexpr double OVERLAP_SECONDS = 0.15;
    // A hand's track falls silent this long after a note lets go.
    static constexpr double HAND_RELEASE_SECONDS = 0.25;
    // The game's staff tuning limits that a level must allow for: a verse's staves appear up to one
    // turn ahead and take up to half a turn to go; the matching window is at most this wide.
    static constexpr double MAX_APPEARANCE_RATIO = 1.0;
    static constexpr double MAX_DISAPPEARANCE_RATIO = 0.5;
    static constexpr double MAX_FOCUS_SECONDS = 0.5;
    static constexpr int MAX_NOTES_PER_STAFF = 64;
    // The shortest rest between the end of one note of a hand and the start of its next note.
    static constexpr double MIN_NOTE_SPACING_SECONDS = 0.15;

    // resourceBase is the folder of the level's clips as a resource path ("Levels/basic/x/audio").
    static LevelPlan Arrange(const Score& score, const std::string& resourceBase);
    // The loop of a theme (ScoreParser::ParseTheme): its block with every line sounding, one pass and
    // OVERLAP_SECONDS long, named `name`.
    static ClipRecipe ArrangeTheme(const Score& score, const std::string& name);
};

} // namespace Korvale::Tavrine::Tools::LevelGen
