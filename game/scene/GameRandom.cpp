#include "game/scene/GameRandom.h"

#include <chrono>

namespace Korvale::Tavrine::Game::Scene
{

GameRandom::GameRandom(std::uint64_t initialSeed)
    : seed(initialSeed)
    , generator(initialSeed)
{
}

std::uint64_t GameRandom::ClockSeed()
{
    return static_cast<std::uint64_t>(std::chrono::system_clock::now().time_since_epoch().count());
}

float GameRandom::NextUnit()
{
    // The top 24 bits make every float step of [0, 1) equally likely; std::uniform_real_distribution
    // differs between standard libraries.
    constexpr float STEP = 1.0F / 16777216.0F;
    return static_cast<float>(generator() >> 40U) * STEP;
}

} // namespace Korvale::Tavrine::Game::Scene
