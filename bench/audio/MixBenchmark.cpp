// Our mixer against OpenAL Soft and against a plain gain-and-pan loop on the same job: looping stereo
// float clips, mixed into 512-frame stereo float buffers at 48 kHz. 9 sources are the game's load (two
// subs of three tracks, two brief sources and the effects source); 64 show how it scales. OpenAL
// renders through its loopback device, so neither side touches a sound card. The plain loop is the
// floor: what summing the clips costs with nothing else to do. Our mix is also counted: a block that
// allocates on the heap or takes a lock fails the benchmark, since on a sound card's thread either
// may stall the audio.

#include "bench/support/AllocationCounter.h"
#include "bench/support/LockCounter.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/OfflineAudioDevice.h"
#include "engine/core/FrameClock.h"
#include "engine/core/LogSink.h"

#define AL_ALEXT_PROTOTYPES
#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <cmath>
#include <memory>
#include <numbers>
#include <stdexcept>
#include <string>
#include <vector>

namespace
{

using namespace Korvale::Engine;
using Korvale::Bench::AllocationCounter;
using Korvale::Bench::LockCounter;

constexpr int RATE = 48000;
constexpr int BUFFER_FRAMES = 512;
constexpr int CLIP_COUNT = 8;
constexpr float GAIN = 0.8F;

// Distinct clips of a few seconds, so the sources do not all read the same memory.
const std::vector<std::vector<float>>& ClipSamples()
{
    static const std::vector<std::vector<float>> clips = []
    {
        std::vector<std::vector<float>> made;
        for (int clip = 0; clip < CLIP_COUNT; ++clip)
        {
            const int frames = RATE * 3 + clip * 997;
            std::vector<float> samples(static_cast<std::size_t>(frames) * 2);
            for (int i = 0; i < frames; ++i)
            {
                const double t = static_cast<double>(i) / RATE;
                samples[static_cast<std::size_t>(2 * i)] =
                    static_cast<float>(0.1 * std::sin(2.0 * std::numbers::pi * (220.0 + 55.0 * clip) * t));
                samples[static_cast<std::size_t>(2 * i + 1)] =
                    static_cast<float>(0.1 * std::sin(2.0 * std::numbers::pi * (330.0 + 55.0 * clip) * t));
            }
            made.push_back(std::move(samples));
        }
        return made;
    }();
    return clips;
}

double AudioSecondsPerBuffer()
{
    return static_cast<double>(BUFFER_FRAMES) / RATE;
}

void Report(benchmark::State& state)
{
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * BUFFER_FRAMES);
    // How many seconds of audio one second of one core mixes.
    state.counters["x_realtime"] =
        benchmark::Counter(AudioSecondsPerBuffer(), benchmark::Counter::kIsIterationInvariantRate);
}

class SilentLog final : public ILogSink
{
public:
    void Write(LogLevel, std::string_view) override {}
};

void Ours(benchmark::State& state)
{
    const auto sourceCount = static_cast<int>(state.range(0));
    ManualTimeSource time;
    SilentLog log;
    auto made = std::make_unique<OfflineAudioDevice>(RATE);
    OfflineAudioDevice& device = *made;
    AudioSystem audio(std::move(made), time, log);
    std::vector<std::shared_ptr<const AudioClip>> clips;
    for (const auto& samples : ClipSamples())
    {
        clips.push_back(std::make_shared<const AudioClip>(samples, 2, RATE));
    }
    std::vector<std::unique_ptr<AudioSource>> sources;
    for (int i = 0; i < sourceCount; ++i)
    {
        auto source = std::make_unique<AudioSource>(audio);
        source->SetClip(clips[static_cast<std::size_t>(i % CLIP_COUNT)]);
        source->SetVolume(GAIN);
        source->SetLoop(true);
        source->Play();
        sources.push_back(std::move(source));
    }
    device.Render(BUFFER_FRAMES);
    // Counted around each block alone: the benchmark's own start and stop take locks.
    long long allocations = 0;
    long long locks = 0;
    for (auto _ : state)
    {
        const long long allocationsBefore = AllocationCounter::Count();
        const long long locksBefore = LockCounter::Count();
        benchmark::DoNotOptimize(device.Render(BUFFER_FRAMES).data());
        benchmark::ClobberMemory();
        allocations += AllocationCounter::Count() - allocationsBefore;
        locks += LockCounter::Count() - locksBefore;
    }
    Report(state);
    const auto blocks = static_cast<double>(state.iterations());
    state.counters["allocs_per_block"] = static_cast<double>(allocations) / blocks;
    state.counters["locks_per_block"] = static_cast<double>(locks) / blocks;
    if (allocations > 0 || locks > 0)
    {
        state.SkipWithError(("Mixing allocated " + std::to_string(allocations) + " times and locked " +
                             std::to_string(locks) + " times.")
                                .c_str());
    }
}

// Each source's clip summed into the buffer with a fixed left and right gain, wrapping at its end.
void PlainLoop(benchmark::State& state)
{
    const auto sourceCount = static_cast<int>(state.range(0));
    struct Source
    {
        const std::vector<float>* samples;
        std::size_t frames;
        std::size_t position;
        float left;
        float right;
    };
    std::vector<Source> sources;
    for (int i = 0; i < sourceCount; ++i)
    {
        const auto& samples = ClipSamples()[static_cast<std::size_t>(i % CLIP_COUNT)];
        sources.push_back({&samples, samples.size() / 2, 0, GAIN, GAIN});
    }
    constexpr auto FRAMES = static_cast<std::size_t>(BUFFER_FRAMES);
    std::vector<float> out(FRAMES * 2);
    for (auto _ : state)
    {
        std::fill(out.begin(), out.end(), 0.0F);
        for (auto& source : sources)
        {
            const float* samples = source.samples->data();
            std::size_t done = 0;
            while (done < FRAMES)
            {
                const std::size_t count = std::min(FRAMES - done, source.frames - source.position);
                const float* from = samples + 2 * source.position;
                float* to = out.data() + 2 * done;
                // Held in locals, the gains cannot be taken for samples the loop writes.
                const float left = source.left;
                const float right = source.right;
                for (std::size_t i = 0; i < count; ++i)
                {
                    to[2 * i] += from[2 * i] * left;
                    to[2 * i + 1] += from[2 * i + 1] * right;
                }
                done += count;
                source.position = (source.position + count) % source.frames;
            }
        }
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    Report(state);
}

void OpenAl(benchmark::State& state)
{
    const auto sourceCount = static_cast<ALsizei>(state.range(0));
    ALCdevice* device = alcLoopbackOpenDeviceSOFT(nullptr);
    if (device == nullptr)
    {
        state.SkipWithError("OpenAL Soft has no loopback device");
        return;
    }
    const ALCint attributes[] = {ALC_FORMAT_CHANNELS_SOFT,
                                 ALC_STEREO_SOFT,
                                 ALC_FORMAT_TYPE_SOFT,
                                 ALC_FLOAT_SOFT,
                                 ALC_FREQUENCY,
                                 RATE,
                                 ALC_MONO_SOURCES,
                                 0,
                                 ALC_STEREO_SOURCES,
                                 sourceCount,
                                 ALC_HRTF_SOFT,
                                 ALC_FALSE,
                                 0};
    if (alcIsRenderFormatSupportedSOFT(device, RATE, ALC_STEREO_SOFT, ALC_FLOAT_SOFT) == ALC_FALSE)
    {
        alcCloseDevice(device);
        state.SkipWithError("OpenAL Soft cannot render 48 kHz stereo float");
        return;
    }
    ALCcontext* context = alcCreateContext(device, attributes);
    alcMakeContextCurrent(context);

    std::vector<ALuint> buffers(CLIP_COUNT);
    alGenBuffers(CLIP_COUNT, buffers.data());
    for (int clip = 0; clip < CLIP_COUNT; ++clip)
    {
        const auto& samples = ClipSamples()[static_cast<std::size_t>(clip)];
        alBufferData(buffers[static_cast<std::size_t>(clip)], AL_FORMAT_STEREO_FLOAT32, samples.data(),
                     static_cast<ALsizei>(samples.size() * sizeof(float)), RATE);
    }
    std::vector<ALuint> sources(static_cast<std::size_t>(sourceCount));
    alGenSources(sourceCount, sources.data());
    for (ALsizei i = 0; i < sourceCount; ++i)
    {
        const ALuint source = sources[static_cast<std::size_t>(i)];
        alSourcei(source, AL_BUFFER, static_cast<ALint>(buffers[static_cast<std::size_t>(i % CLIP_COUNT)]));
        alSourcef(source, AL_GAIN, GAIN);
        alSourcei(source, AL_LOOPING, AL_TRUE);
        // Straight to the matching output channels, as our mixer plays stereo clips.
        alSourcei(source, AL_DIRECT_CHANNELS_SOFT, AL_TRUE);
        alSourcePlay(source);
    }
    if (alGetError() != AL_NO_ERROR)
    {
        state.SkipWithError("OpenAL Soft refused the sources");
    }
    std::vector<float> out(static_cast<std::size_t>(BUFFER_FRAMES) * 2);
    alcRenderSamplesSOFT(device, out.data(), BUFFER_FRAMES);
    for (auto _ : state)
    {
        alcRenderSamplesSOFT(device, out.data(), BUFFER_FRAMES);
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    Report(state);

    alDeleteSources(sourceCount, sources.data());
    alDeleteBuffers(CLIP_COUNT, buffers.data());
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(context);
    alcCloseDevice(device);
}

} // namespace

BENCHMARK(Ours)->Name("Mix512/ours")->ArgName("sources")->Arg(9)->Arg(64);
BENCHMARK(PlainLoop)->Name("Mix512/plain")->ArgName("sources")->Arg(9)->Arg(64);
BENCHMARK(OpenAl)->Name("Mix512/openal")->ArgName("sources")->Arg(9)->Arg(64);
