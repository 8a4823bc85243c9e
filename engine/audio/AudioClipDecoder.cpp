#include "engine/audio/AudioClipDecoder.h"

#include "engine/audio/AudioClip.h"
#include "engine/resources/ResourceManager.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <sndfile.h>
#include <stdexcept>
#ifndef __EMSCRIPTEN__
#include <soxr.h>
#endif

namespace Korvale::Engine
{
namespace
{

constexpr sf_count_t READ_BLOCK_FRAMES = 8192;

// libsndfile reads the asset's bytes from memory through these.
struct MemoryFile
{
    const std::string& bytes;
    sf_count_t offset = 0;
};

sf_count_t Length(void* user)
{
    return static_cast<sf_count_t>(static_cast<MemoryFile*>(user)->bytes.size());
}

sf_count_t Seek(sf_count_t offset, int whence, void* user)
{
    auto& file = *static_cast<MemoryFile*>(user);
    const auto size = static_cast<sf_count_t>(file.bytes.size());
    sf_count_t target = offset;
    if (whence == SEEK_CUR)
    {
        target = file.offset + offset;
    }
    else if (whence == SEEK_END)
    {
        target = size + offset;
    }
    if (target < 0 || target > size)
    {
        return -1;
    }
    file.offset = target;
    return file.offset;
}

sf_count_t Read(void* destination, sf_count_t count, void* user)
{
    auto& file = *static_cast<MemoryFile*>(user);
    const auto size = static_cast<sf_count_t>(file.bytes.size());
    const sf_count_t available = std::clamp<sf_count_t>(size - file.offset, 0, count);
    std::memcpy(destination, file.bytes.data() + file.offset, static_cast<std::size_t>(available));
    file.offset += available;
    return available;
}

sf_count_t Write(const void*, sf_count_t, void*)
{
    return 0;
}

sf_count_t Tell(void* user)
{
    return static_cast<MemoryFile*>(user)->offset;
}

#ifdef __EMSCRIPTEN__
// soxr does not run in the browser (its function pointer casts fail wasm's signature checks). The
// page's mixer runs at the content's rate, so this serves only a clip made at another one: linear
// interpolation, plainer than soxr's but without its cost.
std::vector<float> Resample(const std::vector<float>& samples, int channels, int fromRate, int toRate)
{
    const auto width = static_cast<std::size_t>(channels);
    const std::size_t frames = samples.size() / width;
    if (frames == 0)
    {
        return {};
    }
    const double step = static_cast<double>(fromRate) / static_cast<double>(toRate);
    const auto produced = static_cast<std::size_t>(std::floor(static_cast<double>(frames - 1) / step)) + 1;
    std::vector<float> resampled(produced * width);
    for (std::size_t frame = 0; frame < produced; ++frame)
    {
        const double position = static_cast<double>(frame) * step;
        const auto before = std::min(static_cast<std::size_t>(position), frames - 1);
        const std::size_t after = std::min(before + 1, frames - 1);
        const auto weight = static_cast<float>(position - static_cast<double>(before));
        for (std::size_t channel = 0; channel < width; ++channel)
        {
            const float a = samples[before * width + channel];
            const float b = samples[after * width + channel];
            resampled[frame * width + channel] = a + (b - a) * weight;
        }
    }
    return resampled;
}
#else
std::vector<float> Resample(const std::vector<float>& samples, int channels, int fromRate, int toRate)
{
    const std::size_t frames = samples.size() / static_cast<std::size_t>(channels);
    const auto expected = static_cast<std::size_t>(
        std::ceil(static_cast<double>(frames) * static_cast<double>(toRate) / static_cast<double>(fromRate)));
    std::vector<float> resampled((expected + 1) * static_cast<std::size_t>(channels));
    const soxr_io_spec_t io = soxr_io_spec(SOXR_FLOAT32_I, SOXR_FLOAT32_I);
    const soxr_quality_spec_t quality = soxr_quality_spec(SOXR_HQ, 0);
    std::size_t produced = 0;
    const soxr_error_t error =
        soxr_oneshot(fromRate, toRate, static_cast<unsigned>(channels), samples.data(), frames, nullptr,
                     resampled.data(), expected + 1, &produced, &io, &quality, nullptr);
    if (error != nullptr)
    {
        throw std::runtime_error(std::string("resampling failed: ") + error);
    }
    resampled.resize(produced * static_cast<std::size_t>(channels));
    return resampled;
}
#endif

} // namespace

const std::vector<std::string>& AudioClipDecoder::Extensions()
{
    static const std::vector<std::string> extensions{".ogg", ".wav", ".flac"};
    return extensions;
}

std::shared_ptr<const AudioClip> AudioClipDecoder::Decode(const std::string& bytes, int sampleRate)
{
    if (sampleRate <= 0)
    {
        throw std::invalid_argument("Clips are decoded for a positive sample rate.");
    }
    SF_VIRTUAL_IO io{Length, Seek, Read, Write, Tell};
    MemoryFile memory{bytes};
    SF_INFO info{};
    SNDFILE* file = sf_open_virtual(&io, SFM_READ, &info, &memory);
    if (file == nullptr)
    {
        throw std::runtime_error(std::string("not a sound file that can be read (") + sf_strerror(nullptr) +
                                 ")");
    }
    const int channels = info.channels;
    const int fileRate = info.samplerate;
    if (channels < 1 || channels > AudioClip::MAX_CHANNELS || fileRate <= 0)
    {
        sf_close(file);
        throw std::runtime_error("the sound has " + std::to_string(channels) +
                                 " channels; clips are mono or stereo");
    }
    std::vector<float> samples;
    std::vector<float> block(static_cast<std::size_t>(READ_BLOCK_FRAMES * channels));
    // The header's frame count is not trusted beyond a first guess: the data decides.
    samples.reserve(
        static_cast<std::size_t>(std::clamp<sf_count_t>(info.frames, 0, fileRate * 600LL) * channels));
    while (true)
    {
        const sf_count_t read = sf_readf_float(file, block.data(), READ_BLOCK_FRAMES);
        if (read <= 0)
        {
            break;
        }
        samples.insert(samples.end(), block.begin(),
                       block.begin() + static_cast<std::ptrdiff_t>(read * channels));
    }
    const int error = sf_error(file);
    std::string failure = error != SF_ERR_NO_ERROR ? sf_strerror(file) : std::string();
    sf_close(file);
    if (!failure.empty())
    {
        throw std::runtime_error("the sound cannot be decoded (" + failure + ")");
    }
    if (samples.empty())
    {
        throw std::runtime_error("the sound holds no frames");
    }
    if (fileRate != sampleRate)
    {
        samples = Resample(samples, channels, fileRate, sampleRate);
    }
    return std::make_shared<const AudioClip>(std::move(samples), channels, sampleRate, fileRate);
}

void AudioClipDecoder::Register(ResourceManager& resources, int sampleRate)
{
    resources.RegisterType<AudioClip>("audio clip", Extensions(),
                                      [sampleRate](const std::string& bytes)
                                      { return Decode(bytes, sampleRate); });
}

} // namespace Korvale::Engine
