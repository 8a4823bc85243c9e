#pragma once

// What a clip's file says about its length (its frames and the rate they are stored at), read from the
// file's header without decoding a sample, so that every clip of a level can be measured before any of
// it loads. The file is found by resource path as the clip's asset is.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace Korvale::Engine
{

class ResourceManager;

class AudioClipInfo
{
public:
    AudioClipInfo(std::int64_t frames, int sampleRate);

    std::int64_t Frames() const { return frames; }
    int SampleRate() const { return sampleRate; }
    // Seconds, as the decoded clip lasts up to the resampler's fraction of a frame.
    double Length() const { return static_cast<double>(frames) / sampleRate; }

    // None, with the reason, when no clip file holds the path, the file is not a sound clips can be
    // made from, or its length cannot be told without decoding it (an Ogg file cut short); the caller
    // decides how to report it.
    static std::optional<AudioClipInfo> Read(const ResourceManager& resources, std::string_view path,
                                             std::string& reason);

private:
    std::int64_t frames;
    int sampleRate;
};

} // namespace Korvale::Engine
