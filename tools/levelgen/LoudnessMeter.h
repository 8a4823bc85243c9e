#pragma once

// Measures sound as EBU R128 does, through libebur128: the integrated loudness of everything added and
// its true peak, the highest level between the samples that a player's converter will reconstruct.

#include <cstddef>
#include <memory>
#include <vector>

namespace Korvale::Tavrine::Tools::LevelGen
{

struct Loudness
{
    // LUFS; minus infinity when nothing sounded above the meter's gate.
    double integrated = 0;
    // dBTP over all channels; minus infinity for silence.
    double truePeak = 0;
};

class LoudnessMeter
{
public:
    LoudnessMeter(int sampleRate, int channels);
    ~LoudnessMeter();
    LoudnessMeter(const LoudnessMeter&) = delete;
    LoudnessMeter& operator=(const LoudnessMeter&) = delete;

    // Adds interleaved frames to what was measured so far.
    void Add(const float* interleaved, std::size_t frames);
    Loudness Result() const;

    static Loudness Measure(const std::vector<float>& interleaved, int sampleRate, int channels);

private:
    // libebur128's state, whose type has no name to declare here.
    struct State;
    int channels;
    std::unique_ptr<State> state;
};

} // namespace Korvale::Tavrine::Tools::LevelGen
