#pragma once

// What the game keeps of one note of the level while it is played, across every cycle of its
// section: the data of the current power rules, set up by them.

#include "game/general/PowerNoteData.h"

#include <optional>

namespace Korvale::Tavrine::Game::Level
{

struct NoteDynamicData
{
    // None while the rules play without power.
    std::optional<General::PowerNoteData> powerData;
};

} // namespace Korvale::Tavrine::Game::Level
