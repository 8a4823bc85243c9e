#pragma once

// Turns the bytes of an Ogg Vorbis, WAV or FLAC file into an audio clip at the mixer's rate, resampled
// when the file has another rate, and registers that as the "audio clip" asset type.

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
    // The same clip a slice of frames at a time (each Step), for a worker that must not hold the
    // frame; throws like Decode, from here or from its steps.
    static std::unique_ptr<SlicedDecode> DecodeInSlices(std::string bytes, int sampleRate);

    // Clips then load by resource path, synchronously or asynchronously (in slices where the worker
    // is cooperative), and are released like any other asset.
    static void Register(ResourceManager& resources, int sampleRate);
};

} // namespace Korvale::Engine
