#pragma once

// The way notes travel around the planet; the same values as a staff's direction in the level data.

namespace Korvale::Tavrine::Game::Scene::Planet
{

enum class CircularOrientation
{
    Clockwise = 0,
    CounterClockwise = 1,
};

} // namespace Korvale::Tavrine::Game::Scene::Planet
