#include "engine/audio/AudioClipDecoder.h"

#include "engine/audio/AudioClip.h"
#include "engine/platform/WorkerMode.h"
#include "engine/resources/ResourceManager.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <exception>
#include <limits>
#include <sndfile.h>
#include <stdexcept>
#include <system_error>
#include <thread>
#ifndef __EMSCRIPTEN__
#include <soxr.h>
#endif

namespace Korvale::Engine
{
namespace
{

constexpr sf_count_t READ_BLOCK_FRAMES = 8192;
// Sounds of at least two such parts are decoded in parts on up to MAX_DECODE_THREADS threads.
constexpr sf_count_t PART_MIN_FRAMES = 96000;
constexpr unsigned MAX_DECODE_THREADS = 4;
// Frames each part decodes before its own, to check that its seek was exact.
constexpr sf_count_t PART_OVERLAP_FRAMES = 4096;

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

// A sound opened from the asset's bytes in memory; every part decoded at once has its own.
class SoundFile
{
public:
    explicit SoundFile(const std::string& bytes)
        : memory{bytes}
    {
        SF_VIRTUAL_IO io{Length, Seek, Read, Write, Tell};
        file = sf_open_virtual(&io, SFM_READ, &info, &memory);
        if (file == nullptr)
        {
            throw std::runtime_error(std::string("not a sound file that can be read (") +
                                     sf_strerror(nullptr) + ")");
        }
    }
    ~SoundFile() { sf_close(file); }
    SoundFile(const SoundFile&) = delete;
    SoundFile& operator=(const SoundFile&) = delete;

    const SF_INFO& Info() const { return info; }
    SNDFILE* File() const { return file; }
    // Throws with the decoder's reason once a read has failed.
    void CheckRead() const
    {
        if (sf_error(file) != SF_ERR_NO_ERROR)
        {
            throw std::runtime_error(std::string("the sound cannot be decoded (") + sf_strerror(file) + ")");
        }
    }

private:
    MemoryFile memory;
    SF_INFO info{};
    SNDFILE* file = nullptr;
};

// Room in `samples` for the frames the header announces, or at least a block beyond `frames`.
void ReserveFrames(const SoundFile& sound, sf_count_t frames, std::vector<float>& samples)
{
    const auto channels = static_cast<std::size_t>(sound.Info().channels);
    const sf_count_t expected =
        std::clamp<sf_count_t>(sound.Info().frames, 0, sound.Info().samplerate * 600LL);
    samples.resize(static_cast<std::size_t>(std::max(expected, frames + READ_BLOCK_FRAMES)) * channels);
}

// Reads at most `most` frames from the sound's position onto `samples` after its first `frames`,
// growing them when a block would not fit: the data decides the length, not the header. Returns the
// frames read, 0 at the end.
sf_count_t ReadFrames(SoundFile& sound, sf_count_t frames, sf_count_t most, std::vector<float>& samples)
{
    const auto channels = static_cast<std::size_t>(sound.Info().channels);
    if (static_cast<std::size_t>(frames + READ_BLOCK_FRAMES) * channels > samples.size())
    {
        samples.resize(samples.size() * 2);
    }
    const sf_count_t room = static_cast<sf_count_t>(samples.size() / channels) - frames;
    const sf_count_t read =
        sf_readf_float(sound.File(), samples.data() + frames * channels, std::min(room, most));
    return std::max<sf_count_t>(read, 0);
}

// Reads from the sound's position to its end onto `samples`, which hold `frames` frames already.
void DecodeToTheEnd(SoundFile& sound, sf_count_t frames, std::vector<float>& samples)
{
    ReserveFrames(sound, frames, samples);
    while (const sf_count_t read = ReadFrames(sound, frames, std::numeric_limits<sf_count_t>::max(), samples))
    {
        frames += read;
    }
    sound.CheckRead();
    samples.resize(static_cast<std::size_t>(frames) * static_cast<std::size_t>(sound.Info().channels));
}

// Mono or stereo at a rate, or why not.
void CheckFormat(const SF_INFO& info)
{
    if (info.channels < 1 || info.channels > AudioClip::MAX_CHANNELS || info.samplerate <= 0)
    {
        throw std::runtime_error("the sound has " + std::to_string(info.channels) +
                                 " channels; clips are mono or stereo");
    }
}

// The clip the decoded samples make at the mixer's rate.
std::shared_ptr<const AudioClip> MakeClip(std::vector<float> samples, int channels, int fileRate,
                                          int sampleRate)
{
    if (samples.empty())
    {
        throw std::runtime_error("the sound holds no frames");
    }
    // Parts decoded apart may give a silent sample the other sign of zero than one pass does.
    std::replace(samples.begin(), samples.end(), -0.0F, 0.0F);
    if (fileRate != sampleRate)
    {
        samples = Resample(samples, channels, fileRate, sampleRate);
    }
    return std::make_shared<const AudioClip>(std::move(samples), channels, sampleRate, fileRate);
}

// A sound decoded a slice at a time from bytes of its own, to the clip one pass gives.
class SlicedClipDecode final : public SlicedDecode
{
public:
    SlicedClipDecode(std::string fileBytes, int mixerRate)
        : bytes(std::move(fileBytes))
        , sampleRate(mixerRate)
        , sound(bytes)
    {
        CheckFormat(sound.Info());
        ReserveFrames(sound, 0, samples);
    }

    bool Step() override
    {
        const sf_count_t read = ReadFrames(sound, frames, AudioClipDecoder::SLICE_FRAMES, samples);
        frames += read;
        return read > 0;
    }

    std::shared_ptr<const void> Finish() override
    {
        sound.CheckRead();
        const int channels = sound.Info().channels;
        samples.resize(static_cast<std::size_t>(frames) * static_cast<std::size_t>(channels));
        return MakeClip(std::move(samples), channels, sound.Info().samplerate, sampleRate);
    }

private:
    // Declared before the sound, which reads them.
    std::string bytes;
    int sampleRate;
    SoundFile sound;
    std::vector<float> samples;
    sf_count_t frames = 0;
};

// The clip's frames from `start` for `count` frames, on its own opening of the sound, and the
// `overlap` frames before them; false when the sound did not give them all, or, for the last part,
// when it goes on beyond them.
bool DecodePart(const std::string& bytes, sf_count_t start, sf_count_t count, bool last, float* overlap,
                sf_count_t overlapFrames, float* destination)
{
    SoundFile sound(bytes);
    const sf_count_t from = start - overlapFrames;
    if (from > 0 && sf_seek(sound.File(), from, SEEK_SET) != from)
    {
        return false;
    }
    bool whole = sf_readf_float(sound.File(), overlap, overlapFrames) == overlapFrames &&
                 sf_readf_float(sound.File(), destination, count) == count;
    if (whole && last)
    {
        std::array<float, AudioClip::MAX_CHANNELS> beyond{};
        whole = sf_readf_float(sound.File(), beyond.data(), 1) == 0;
    }
    sound.CheckRead();
    return whole;
}

enum class PartsDecoding
{
    NotTried,
    Done,
    Failed,
};

// A long sound decoded in parts on several threads at once, each part from its own seek. The sound
// library's seek is not always exact, so each part also decodes the frames before it, which must be
// sound (not silence, where a wrong seek would not show) and equal to the end of the part before:
// then the parts join into what one pass gives. Not tried when the sound is too short for it or
// cannot seek; failed, with nothing kept, when a seek or the header's length proves wrong.
PartsDecoding DecodeInParts(const std::string& bytes, const SF_INFO& info, std::vector<float>& samples)
{
    const unsigned threads = ParallelThreads(MAX_DECODE_THREADS);
    const sf_count_t frames = info.frames;
    if (threads < 2 || info.seekable == 0 || frames < PART_MIN_FRAMES * 2 || frames > info.samplerate * 600LL)
    {
        return PartsDecoding::NotTried;
    }
    const auto parts = std::min<sf_count_t>(threads, frames / PART_MIN_FRAMES);
    const auto channels = static_cast<std::size_t>(info.channels);
    samples.resize(static_cast<std::size_t>(frames) * channels);
    const auto partStart = [&](sf_count_t part)
    {
        return frames * part / parts;
    };
    std::vector<char> whole(static_cast<std::size_t>(parts), 0);
    std::vector<std::exception_ptr> failures(static_cast<std::size_t>(parts));
    std::vector<float> overlaps(static_cast<std::size_t>(parts * PART_OVERLAP_FRAMES) * channels);
    const auto overlapOf = [&](sf_count_t part)
    {
        return overlaps.data() + part * PART_OVERLAP_FRAMES * static_cast<sf_count_t>(channels);
    };
    const auto decode = [&](sf_count_t part)
    {
        try
        {
            const sf_count_t start = partStart(part);
            whole[static_cast<std::size_t>(part)] =
                DecodePart(bytes, start, partStart(part + 1) - start, part + 1 == parts, overlapOf(part),
                           part > 0 ? PART_OVERLAP_FRAMES : 0,
                           samples.data() + start * static_cast<sf_count_t>(channels))
                    ? 1
                    : 0;
        }
        catch (...)
        {
            failures[static_cast<std::size_t>(part)] = std::current_exception();
        }
    };
    std::vector<std::thread> helpers;
    helpers.reserve(static_cast<std::size_t>(parts));
    for (sf_count_t part = 1; part < parts; ++part)
    {
        try
        {
            helpers.emplace_back(decode, part);
        }
        catch (const std::system_error&)
        {
            // Where no thread can be started the part is decoded here, after the first.
            helpers.emplace_back();
        }
    }
    decode(0);
    for (sf_count_t part = 1; part < parts; ++part)
    {
        std::thread& helper = helpers[static_cast<std::size_t>(part - 1)];
        if (helper.joinable())
        {
            helper.join();
        }
        else
        {
            decode(part);
        }
    }
    for (const auto& failure : failures)
    {
        if (failure)
        {
            std::rethrow_exception(failure);
        }
    }
    bool joined = std::find(whole.begin(), whole.end(), 0) == whole.end();
    for (sf_count_t part = 1; part < parts && joined; ++part)
    {
        const float* overlap = overlapOf(part);
        const float* before =
            samples.data() + (partStart(part) - PART_OVERLAP_FRAMES) * static_cast<sf_count_t>(channels);
        const std::size_t count = static_cast<std::size_t>(PART_OVERLAP_FRAMES) * channels;
        joined = std::equal(overlap, overlap + count, before) &&
                 std::any_of(overlap, overlap + count, [](float sample) { return sample != 0.0F; });
    }
    if (!joined)
    {
        samples.clear();
        return PartsDecoding::Failed;
    }
    return PartsDecoding::Done;
}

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
    SoundFile sound(bytes);
    const SF_INFO& info = sound.Info();
    CheckFormat(info);
    std::vector<float> samples;
    const PartsDecoding parts = DecodeInParts(bytes, info, samples);
    if (parts == PartsDecoding::NotTried)
    {
        DecodeToTheEnd(sound, 0, samples);
    }
    else if (parts == PartsDecoding::Failed)
    {
        SoundFile again(bytes);
        DecodeToTheEnd(again, 0, samples);
    }
    return MakeClip(std::move(samples), info.channels, info.samplerate, sampleRate);
}

std::unique_ptr<SlicedDecode> AudioClipDecoder::DecodeInSlices(std::string bytes, int sampleRate)
{
    if (sampleRate <= 0)
    {
        throw std::invalid_argument("Clips are decoded for a positive sample rate.");
    }
    return std::make_unique<SlicedClipDecode>(std::move(bytes), sampleRate);
}

std::shared_ptr<const AudioClip> AudioClipDecoder::Measure(const std::string& bytes, int sampleRate)
{
    if (sampleRate <= 0)
    {
        throw std::invalid_argument("Clips are decoded for a positive sample rate.");
    }
    SF_INFO info{};
    {
        const SoundFile sound(bytes);
        info = sound.Info();
    }
    CheckFormat(info);
    if (info.samplerate != sampleRate || info.frames <= 0 || info.frames == SF_COUNT_MAX)
    {
        return Decode(bytes, sampleRate);
    }
    return std::make_shared<const AudioClip>(AudioClip::Silent(info.frames, info.channels, sampleRate));
}

void AudioClipDecoder::Register(ResourceManager& resources, int sampleRate, bool heard)
{
    resources.RegisterType<AudioClip>("audio clip", Extensions(),
                                      [sampleRate, heard](const std::string& bytes) {
                                          return heard ? Decode(bytes, sampleRate)
                                                       : Measure(bytes, sampleRate);
                                      });
    if (heard)
    {
        resources.RegisterSlicedDecoder<AudioClip>([sampleRate](std::string bytes)
                                                   { return DecodeInSlices(std::move(bytes), sampleRate); });
    }
}

} // namespace Korvale::Engine
