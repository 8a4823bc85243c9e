#pragma once

// What the catalogue asks of its levels beyond being playable: a normal level lasts 90 to 150 s at 70
// to 140 bpm; the tutorial level has the sections, notes and diamond gap that the in-game tutorial
// teaches with (matching, the power note, the diamond, long notes), and no inverted notes.

#include "tools/levelgen/LevelPlan.h"
#include "tools/levelgen/Score.h"

namespace Korvale::Tavrine::Tools::LevelGen
{

class LevelRules
{
public:
    static constexpr double MIN_LEVEL_SECONDS = 90;
    static constexpr double MAX_LEVEL_SECONDS = 150;
    static constexpr double MIN_BPM = 70;
    static constexpr double MAX_BPM = 140;
    // No note may need the player's hands this close to the tutorial's diamond.
    static constexpr double DIAMOND_CLEAR_SECONDS = 1.5;

    // A broken rule is a ScoreError.
    static void Check(const Score& score, const LevelPlan& plan, bool tutorial);
};

} // namespace Korvale::Tavrine::Tools::LevelGen
