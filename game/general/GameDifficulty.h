#pragma once

// How hard a game is; it also chooses the level's asset folder ("easy", "normal", "hard").

namespace Korvale::Tavrine::Game::General
{

enum class GameDifficulty
{
    Easy = 0,
    Normal = 1,
    Hard = 2,
};

} // namespace Korvale::Tavrine::Game::General
