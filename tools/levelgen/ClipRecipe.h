#pragma once

// Everything that decides how one audio clip sounds: its length, the instruments on each MIDI channel,
// the notes, and what is done to the sound after the synthesizer (gate, loop, fade). Two clips with
// the same description render the same samples, which is what the clip cache relies on.

#include "tools/levelgen/Score.h"

#include <string>
#include <utility>
#include <vector>

namespace Korvale::Tavrine::Tools::LevelGen
{

struct ClipNote
{
    double start = 0; // seconds from the start of the clip
    double end = 0;
    int channel = 0;
    int key = 60;
    int velocity = 96;
};

struct ClipChannel
{
    int channel = 0;
    PartSound sound;
};

struct ClipRecipe
{
    std::string name; // file name without extension, inside the level's audio folder
    double seconds = 0;
    std::vector<ClipChannel> channels;
    std::vector<ClipNote> notes;
    // When not empty, the clip is silent outside these intervals (seconds): a hand's track sounds only
    // around its notes.
    std::vector<std::pair<double, double>> gate;
    // A loop: what sounds past the end of a pass is folded back onto the start, so the clip repeats
    // seamlessly.
    bool loop = false;
    // A loop whose next pass is started this long before the clip ends, as the game starts the next
    // pass of a back track: a pass lasts `seconds` less this. The overlap is one piece of music shared
    // out between the end of the clip and its start, fading from one into the other, so that the two
    // passes add up to it and each end of the clip is silent.
    double loopOverlapSeconds = 0;
    double fadeOutSeconds = 0.02;

    // A canonical text of every field, exact to the bit, for the cache key.
    std::string Describe() const;
};

} // namespace Korvale::Tavrine::Tools::LevelGen
