#pragma once

// Which audio visualizer a level builds and how many frequency bands it analyses and draws. The
// subtypes add the shape of the circular visualizers; the subtype decides which one is built.

#include <string>

namespace Korvale::Tavrine::Game::Level
{

class AudioVisualBaseConfig
{
public:
    virtual ~AudioVisualBaseConfig() = default;

    // Name of the scene template of the visualizer to create.
    std::string audioVisualTemplate;
    int freqBandsCount = 32;
};

} // namespace Korvale::Tavrine::Game::Level
