#pragma once

// How a note answers a touch: not at all, with a small hop (too early, costs energy), or with a jump
// over the gizmo (a match).

namespace Korvale::Tavrine::Game::Scene::Planet
{

enum class JumpType
{
    None = 0,
    Hop = 1,
    Match = 2,
};

} // namespace Korvale::Tavrine::Game::Scene::Planet
