#pragma once

// A circular visualizer drawn as bands that grow outwards.

#include "game/level/CircularAudioVisualConfig.h"

namespace Korvale::Tavrine::Game::Level
{

class CircularBandsAudioVisualConfig : public CircularAudioVisualConfig
{
public:
    float maxLenght = 1000.0F;
    float initPartLength = 0.5F;
    // Resource path of the material of the bands' gradient parts.
    std::string gradientPartMaterial;
};

} // namespace Korvale::Tavrine::Game::Level
