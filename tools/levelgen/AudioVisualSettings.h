#pragma once

// The visualizer each level draws around its planet, chosen for its music: stacks of quads for the
// calmer, sparser pieces, bars for the driving ones, and impulses from the matched notes instead of
// the measured spectrum where the mix is too dense for the spectrum to read as anything but a wall.

#include "tools/levelgen/Score.h"

#include <nlohmann/json.hpp>
#include <string>

namespace Korvale::Tavrine::Tools::LevelGen
{

class AudioVisualSettings
{
public:
    static constexpr const char* QUADS_TEMPLATE = "CircularQuadsAudioVisual";
    static constexpr const char* BANDS_TEMPLATE = "CircularBandsAudioVisual";

    // The level definition's "audioVisConfig" for the level of that resource name.
    static nlohmann::ordered_json ForLevel(const std::string& resource);
    // A section's settings for one side of that level: its bars run from the side's note colour at the
    // rim to the accent inside; on the levels drawn from the matched notes each match sends a pulse
    // from the low bands to the high ones.
    static nlohmann::ordered_json ForSide(const std::string& resource, const Rgb& note, const Rgb& accent);
};

} // namespace Korvale::Tavrine::Tools::LevelGen
