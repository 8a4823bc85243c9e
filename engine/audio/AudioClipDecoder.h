#pragma once

// Turns the bytes of an Ogg Vorbis, WAV or FLAC file into an audio clip at the mixer's rate, resampled
// when the file has another rate, and registers that as the "audio clip" asset type. Where nobody
// hears the mixer the clips are measured instead: silent clips as long as the decoded ones.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Korvale::Engine
{

class AudioClip;
class ResourceManager;
class SlicedDecode;

class AudioClipDecoder
{
public:
    // The frames a step of DecodeInSlices decodes at most.
    static constexpr std::int64_t SLICE_FRAMES = 8192;

    // The extensions clips are stored under, in the order they are looked for.
    static const std::vector<std::string>& Extensions();

    // Throws std::runtime_error with the reason when the bytes are not a sound it can use.
    static std::shared_ptr<const AudioClip> Decode(const std::string& bytes, int sampleRate);
    // A silent clip of the length Decode gives, from the file's header, refusing what Decode refuses
    // in the header. A file at another rate, or whose header does not give its length, is decoded:
    // the resampler and the data decide its length then.
    static std::shared_ptr<const AudioClip> Measure(const std::string& bytes, int sampleRate);
    // The same clip a slice of frames at a time (each Step), for a worker that must not hold the
    // frame; throws like Decode, from here or from its steps.
    static std::unique_ptr<SlicedDecode> DecodeInSlices(std::string bytes, int sampleRate);

    // Clips then load by resource path, synchronously or asynchronously (in slices where the worker
    // is cooperative), and are released like any other asset; `heard` false makes them by Measure.
    static void Register(ResourceManager& resources, int sampleRate, bool heard = true);
};

} // namespace Korvale::Engine
