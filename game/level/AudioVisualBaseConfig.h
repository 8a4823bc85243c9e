#pragma once

// Which audio visualizer a level builds and how many frequency bands it analyses and draws. The
// subtypes add the shape of the circular visualizers; the subtype decides which one is built.

#include <string>

namespace Korvale::Tavrine::Game::Level
{

class AudioVisualBaseConfig
{
public:
    // Where the visualizer's band heights come from: the measured spectrum of the music as it is
    // mixed, or impulses made from the notes the player matches, for music whose spectrum is too busy.
    enum class SpectrumProvider
    {
        FFT,
        Artif,
    };

    virtual ~AudioVisualBaseConfig() = default;

    // Name of the scene template of the visualizer to create.
    std::string audioVisualTemplate;
    int freqBandsCount = 32;
    SpectrumProvider spectrumProvider = SpectrumProvider::FFT;
};

} // namespace Korvale::Tavrine::Game::Level
