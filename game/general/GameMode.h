#pragma once

// The ways a level can be played. They differ only in their rule sets and in how the result is
// evaluated.

namespace Korvale::Tavrine::Game::General
{

enum class GameMode
{
    // A note once matched is matched by itself in later cycles.
    Sustained = 0,
    // Every cycle must be played.
    NotSustained = 1,
    // As NotSustained, and notes fade out before they reach their gizmo.
    BlindNotSustained = 2,
    // One failed note loses the level.
    Perfect = 3,
};

} // namespace Korvale::Tavrine::Game::General
