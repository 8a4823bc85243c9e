// A clip at another rate than the mixer's, decoded by the web build's engine (which resamples without
// soxr): its length follows the new rate and a tone keeps its pitch and level. Runs under node;
// prints "N passed, M failed" and fails when any failed.

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioClipDecoder.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <numbers>
#include <string>

namespace
{

int passed = 0;
int failed = 0;

void Check(bool condition, const std::string& what)
{
    if (condition)
    {
        ++passed;
        return;
    }
    ++failed;
    std::printf("not ok - %s\n", what.c_str());
}

void Put(std::string& bytes, std::uint32_t value, int size)
{
    for (int i = 0; i < size; ++i)
    {
        bytes.push_back(static_cast<char>((value >> (8 * i)) & 0xFFU));
    }
}

// A mono 32-bit float WAV file of a sine tone.
std::string SineWav(int rate, int frames, double frequency)
{
    std::string bytes = "RIFF";
    Put(bytes, static_cast<std::uint32_t>(36 + frames * 4), 4);
    bytes += "WAVEfmt ";
    Put(bytes, 16, 4);
    Put(bytes, 3, 2);
    Put(bytes, 1, 2);
    Put(bytes, static_cast<std::uint32_t>(rate), 4);
    Put(bytes, static_cast<std::uint32_t>(rate * 4), 4);
    Put(bytes, 4, 2);
    Put(bytes, 32, 2);
    bytes += "data";
    Put(bytes, static_cast<std::uint32_t>(frames * 4), 4);
    for (int frame = 0; frame < frames; ++frame)
    {
        const auto sample =
            static_cast<float>(0.5 * std::sin(2.0 * std::numbers::pi * frequency * frame / rate));
        std::uint32_t bits = 0;
        static_assert(sizeof bits == sizeof sample);
        __builtin_memcpy(&bits, &sample, sizeof bits);
        Put(bytes, bits, 4);
    }
    return bytes;
}

} // namespace

int main()
{
    using Korvale::Engine::AudioClipDecoder;
    constexpr int SOURCE_RATE = 44100;
    constexpr int MIXER_RATE = 48000;
    constexpr double TONE = 441.0;
    const auto clip = AudioClipDecoder::Decode(SineWav(SOURCE_RATE, SOURCE_RATE, TONE), MIXER_RATE);
    Check(clip->SampleRate() == MIXER_RATE && clip->SourceSampleRate() == SOURCE_RATE,
          "the clip is at the mixer's rate");
    Check(std::abs(clip->Frames() - MIXER_RATE) <= 2,
          "a second stays a second: " + std::to_string(clip->Frames()));
    double worst = 0;
    for (std::int64_t frame = 0; frame + 2 < clip->Frames(); ++frame)
    {
        const double expected =
            0.5 * std::sin(2.0 * std::numbers::pi * TONE * static_cast<double>(frame) / MIXER_RATE);
        worst = std::max(worst, std::abs(clip->Samples()[static_cast<std::size_t>(frame)] - expected));
    }
    Check(worst < 0.01, "the tone keeps its pitch and level (largest error " + std::to_string(worst) + ")");
    std::printf("%d passed, %d failed\n", passed, failed);
    return failed == 0 ? 0 : 1;
}
