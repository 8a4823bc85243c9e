#pragma once

// The hand a staff belongs to.

namespace Korvale::Tavrine::Game::Level
{

enum class StaffType
{
    Left = 0,
    Right = 1,
};

} // namespace Korvale::Tavrine::Game::Level
