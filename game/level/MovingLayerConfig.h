#pragma once

// The look of one scrolling background layer while a section is active.

#include "engine/core/Vector.h"

namespace Korvale::Tavrine::Game::Level
{

struct MovingLayerConfig
{
    Engine::Color color;
    // Scroll speed.
    Engine::Vector2 velocity;
    // Texture tiling.
    Engine::Vector2 tiling;
};

} // namespace Korvale::Tavrine::Game::Level
