#pragma once

// The power a note has gathered while power rules are in play: a note with power is matched by its
// staff by itself in later cycles.

namespace Korvale::Tavrine::Game::General
{

struct PowerNoteData
{
    int power = 0;
};

} // namespace Korvale::Tavrine::Game::General
