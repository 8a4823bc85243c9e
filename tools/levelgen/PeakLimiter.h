#pragma once

// Holds the few transients that a gain raised past the ceiling under it, so that a level with a sharp
// attack or two (a celesta, a piano struck hard) still reaches the loudness of the others. The gain
// comes down ahead of each peak and recovers after it, both channels together, so the stereo image and
// everything between the peaks stay as they were. The envelope is worked out on what the player hears
// (a level's whole mix) and can then be applied to each clip of it where the clip plays.

#include <vector>

namespace Korvale::Tavrine::Tools::LevelGen
{

class PeakLimiter
{
public:
    // How long before a peak the gain starts to come down, and how long it takes to recover.
    static constexpr double ATTACK_SECONDS = 0.005;
    static constexpr double RELEASE_SECONDS = 0.08;

    // The gain of each frame that keeps every sample of the interleaved sound at or under ceiling
    // (linear, above 0): 1 wherever no peak is near.
    static std::vector<float> Envelope(const std::vector<float>& interleaved, int channels, int sampleRate,
                                       float ceiling);
    // Multiplies each frame by its gain.
    static void Apply(std::vector<float>& interleaved, int channels, const std::vector<float>& envelope);
};

} // namespace Korvale::Tavrine::Tools::LevelGen
