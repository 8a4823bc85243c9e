#pragma once

// Renders clips with FluidSynth and a General MIDI sound font into stereo float samples, and does to
// them what the clip asks after the synthesizer: the gate, the loop fold and the final fade. Every
// clip gets a fresh synthesizer, so no reverb tail or controller of one clip reaches the next and the
// same clip always renders the same samples.

#include "tools/levelgen/ClipRecipe.h"

#include <string>
#include <vector>

struct _fluid_hashtable_t;
struct _fluid_synth_t;

namespace Korvale::Tavrine::Tools::LevelGen
{

class SynthRenderer
{
public:
    // The game's mixing rate: clips stored at it play without being resampled when they load.
    static constexpr int SAMPLE_RATE = 48000;
    static constexpr int CHANNELS = 2;

    // Loads the sound font; a font that cannot be loaded is a std::runtime_error.
    explicit SynthRenderer(const std::string& soundFontPath);
    ~SynthRenderer();
    SynthRenderer(const SynthRenderer&) = delete;
    SynthRenderer& operator=(const SynthRenderer&) = delete;

    // Interleaved stereo samples, exactly round(seconds × SAMPLE_RATE) frames long.
    std::vector<float> Render(const ClipRecipe& clip) const;

    // What, besides a clip's description, decides the samples: the synthesizer's version, its settings
    // and the font. Known without loading the font.
    static std::string Identity(const std::string& soundFontPath);

private:
    std::string soundFontPath;
    _fluid_hashtable_t* settings = nullptr;
    // Keeps the font's samples loaded, so each fresh synthesizer shares them instead of reading the
    // file again.
    _fluid_synth_t* keeper = nullptr;
};

} // namespace Korvale::Tavrine::Tools::LevelGen
