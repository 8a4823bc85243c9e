#pragma once

// The game scene's one source of chance (when diamonds show): seeded once when the scene is built, so
// that a run with the same seed and the same input plays out the same.

#include "engine/scene/Component.h"

#include <cstdint>
#include <random>

namespace Korvale::Tavrine::Game::Scene
{

class GameRandom final : public Engine::Component
{
public:
    explicit GameRandom(std::uint64_t seed);

    // A seed from the system clock, for runs that do not ask for one.
    static std::uint64_t ClockSeed();

    std::uint64_t Seed() const { return seed; }
    // Uniform in [0, 1), the same sequence for a seed on every platform.
    float NextUnit();

private:
    std::uint64_t seed;
    std::mt19937_64 generator;
};

} // namespace Korvale::Tavrine::Game::Scene
