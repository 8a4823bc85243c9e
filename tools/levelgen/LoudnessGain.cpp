/*
 * Works out how far music must be turned up or down from its measured loudness, and carries that
 * out on samples. TurnFor settles the raise and the trim, having the raised sound measured once or
 * twice through its callback; Apply then multiplies by the raise, the limiter's envelope and the
 * trim, in that order. An envelope handed to Apply must come from sound raised by the same turn,
 * or it would hold down the wrong level.
 */
#include "tools/levelgen/LoudnessGain.h"

#include "tools/levelgen/PeakLimiter.h"

#include <algorithm>
#include <cmath>

namespace Korvale::Tavrine::Tools::LevelGen
{

namespace
{

void Multiply(std::vector<float>& samples, float factor)
{
    for (float& sample : samples)
    {
        sample *= factor;
    }
}

} // namespace

double LoudnessGain::Decibels(const Loudness& measured, double target, double ceiling)
{
    // Silence measures minus infinity, which would make the gain infinite.
    if (!std::isfinite(measured.integrated) || !std::isfinite(measured.truePeak))
    {
        return 0;
    }
    // Sound at -20 LUFS with a true peak of -3 dBTP lacks 4 dB but gets 1.5, which puts its peak
    // at -1.5.
    return std::min(target - measured.integrated, ceiling - measured.truePeak);
}

float LoudnessGain::Factor(double decibels)
{
    // Decibels of amplitude: 20 dB is a factor of 10, and 6 dB about doubles a sample.
    return static_cast<float>(std::pow(10.0, decibels / 20.0));
}

LoudnessGain::Turn LoudnessGain::TurnFor(const Loudness& rendered,
                                         const std::function<Loudness(const Turn&)>& measureRaised)
{
    Turn turn{Decibels(rendered, TARGET_LUFS, CEILING_DBTP + MAX_LIMITING_DB), 0};
    Loudness raised = measureRaised(turn);
    // Peaks held down take some loudness with them: what they took is raised once more, as far as the
    // limiter may go.
    const double lacking = TARGET_LUFS - raised.integrated;
    // The raised peak may pass the ceiling by the 8 dB the limiter may take: a peak at -3 dBTP
    // allows a raise of 9.5 dB.
    const double most = CEILING_DBTP + MAX_LIMITING_DB - rendered.truePeak;
    if (std::isfinite(lacking) && lacking > RAISE_AGAIN_LU && turn.raise < most)
    {
        turn.raise = std::min(turn.raise + lacking, most);
        raised = measureRaised(turn);
    }
    turn.trim = Decibels(raised);
    return turn;
}

void LoudnessGain::Apply(std::vector<float>& interleaved, int channels, int sampleRate, const Turn& turn)
{
    // The envelope is worked out on a raised copy, because the other Apply raises the samples
    // itself.
    std::vector<float> raised = interleaved;
    Multiply(raised, Factor(turn.raise));
    Apply(interleaved, channels, turn,
          PeakLimiter::Envelope(raised, channels, sampleRate, Factor(LIMIT_DBFS)));
}

void LoudnessGain::Apply(std::vector<float>& interleaved, int channels, const Turn& turn,
                         const std::vector<float>& envelope)
{
    Multiply(interleaved, Factor(turn.raise));
    PeakLimiter::Apply(interleaved, channels, envelope);
    Multiply(interleaved, Factor(turn.trim));
}

} // namespace Korvale::Tavrine::Tools::LevelGen
