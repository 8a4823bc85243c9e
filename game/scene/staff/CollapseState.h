#pragma once

// How far a staff of a canceled cycle has gone in letting its notes fade out without sound.

namespace Korvale::Tavrine::Game::Scene::Staff
{

enum class CollapseState
{
    NotCollapsed = 0,
    Collapsing = 1,
    Collapsed = 2,
};

} // namespace Korvale::Tavrine::Game::Scene::Staff
