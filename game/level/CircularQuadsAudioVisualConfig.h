#pragma once

// A circular visualizer drawn as stacks of quads.

#include "game/level/CircularAudioVisualConfig.h"

namespace Korvale::Tavrine::Game::Level
{

class CircularQuadsAudioVisualConfig : public CircularAudioVisualConfig
{
public:
    float circularMax = 0.6F;
    float quadHeight = 0.15F;
    float quadRadialSpacing = 0.015F;
    bool startGradient = true;
};

} // namespace Korvale::Tavrine::Game::Level
