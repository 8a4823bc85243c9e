#pragma once

// How a game in the game scene ended: won, lost, or left without a result.

namespace Korvale::Tavrine::Game::Scene::Game
{

enum class GameResult
{
    Win = 0,
    Loss = 1,
    Cancel = 2,
};

} // namespace Korvale::Tavrine::Game::Scene::Game
