#pragma once

// A visualizer whose bands sit in angular slots around the planet.

#include "game/level/AudioVisualBaseConfig.h"

namespace Korvale::Tavrine::Game::Level
{

class CircularAudioVisualConfig : public AudioVisualBaseConfig
{
public:
    // Fraction of each band's angular slot that is filled.
    float angleFillRatio = 0.9F;
    // Resource path of the material of the bands' parts.
    std::string partMaterial;
};

} // namespace Korvale::Tavrine::Game::Level
