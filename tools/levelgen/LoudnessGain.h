#pragma once

// The gain that brings a piece of music to the loudness every level, theme and effect is made to: loud
// enough for a phone's speaker, and the same everywhere so that no level is quieter than the menu or
// the one before it. Music is turned in two steps: raised towards the target, with the few transients
// that then pass the ceiling held under it by the peak limiter (never by more than MAX_LIMITING_DB),
// then trimmed by what the result still lacks or has too much, stopping short where its true peak
// would reach the ceiling. What clears the ceiling stays clear after the Ogg Vorbis encoding, which can
// add a few tenths of a decibel.

#include "tools/levelgen/LoudnessMeter.h"

#include <functional>
#include <vector>

namespace Korvale::Tavrine::Tools::LevelGen
{

class LoudnessGain
{
public:
    static constexpr double TARGET_LUFS = -16.0;
    static constexpr double CEILING_DBTP = -1.5;
    // The limiter's ceiling on the samples, under the true-peak ceiling by what lies between samples.
    static constexpr double LIMIT_DBFS = CEILING_DBTP - 0.5;
    static constexpr double MAX_LIMITING_DB = 8.0;
    // What the limiter may take from the loudness before the raise is worked out again.
    static constexpr double RAISE_AGAIN_LU = 0.3;

    // In decibels: both steps of a turn.
    struct Turn
    {
        double raise = 0;
        double trim = 0;
    };

    // In decibels, for sound that measured `measured`: what brings it to the target, or what brings its
    // true peak to the ceiling if that is less; 0 for silence, which no gain makes heard.
    static double Decibels(const Loudness& measured, double target = TARGET_LUFS,
                           double ceiling = CEILING_DBTP);
    // The factor that multiplies the samples.
    static float Factor(double decibels);

    // The turn of sound that measured `rendered`; `measureRaised` measures the sound as Apply leaves it
    // after the given raise and no trim.
    static Turn TurnFor(const Loudness& rendered, const std::function<Loudness(const Turn&)>& measureRaised);
    // Raises sound that is heard on its own, limits it at LIMIT_DBFS and trims it.
    static void Apply(std::vector<float>& interleaved, int channels, int sampleRate, const Turn& turn);
    // Raises a clip of a mix, multiplies it by its part of the limiter's envelope of the raised mix (a
    // gain for each of the clip's frames) and trims it.
    static void Apply(std::vector<float>& interleaved, int channels, const Turn& turn,
                      const std::vector<float>& envelope);
};

} // namespace Korvale::Tavrine::Tools::LevelGen
