#pragma once

// The sound effects of a level, written in the level's key with its hands' instruments so that they
// belong to its music: the two note-fail sounds, the backs of the win and loss screens, the reward
// chime, and the diamond's appearance and collection.

#include "tools/levelgen/ClipRecipe.h"
#include "tools/levelgen/Score.h"

#include <vector>

namespace Korvale::Tavrine::Tools::LevelGen
{

class SoundEffects
{
public:
    static constexpr const char* NOTE_LEFT_FAIL = "sfx_note_fail_left";
    static constexpr const char* NOTE_RIGHT_FAIL = "sfx_note_fail_right";
    static constexpr const char* WIN_BACK = "sfx_win_back";
    static constexpr const char* LOSS_BACK = "sfx_loss_back";
    static constexpr const char* REWARD_GAIN = "sfx_reward_gain";
    static constexpr const char* DIAMOND_APPEARANCE = "sfx_diamond_appearance";
    static constexpr const char* DIAMOND_COLLECT = "sfx_diamond_collect";

    static std::vector<ClipRecipe> Create(const Score& score);
};

} // namespace Korvale::Tavrine::Tools::LevelGen
