#include "engine/audio/AudioClipInfo.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioClipDecoder.h"
#include "engine/resources/ResourceManager.h"

#include <sndfile.h>
#include <stdexcept>

namespace Korvale::Engine
{

AudioClipInfo::AudioClipInfo(std::int64_t clipFrames, int clipSampleRate)
    : frames(clipFrames)
    , sampleRate(clipSampleRate)
{
    if (frames < 0 || sampleRate <= 0)
    {
        throw std::invalid_argument("A clip has no fewer than no frames, at a positive sample rate.");
    }
}

std::optional<AudioClipInfo> AudioClipInfo::Read(const ResourceManager& resources, std::string_view path,
                                                 std::string& reason)
{
    const auto file = resources.Resolve(path, AudioClipDecoder::Extensions(), reason);
    if (!file)
    {
        return std::nullopt;
    }
    // Opening reads the header only; an Ogg Vorbis file's length comes from its last page.
    SF_INFO info{};
    SNDFILE* sound = sf_open(file->c_str(), SFM_READ, &info);
    std::string failure;
    if (sound == nullptr)
    {
        failure.append("is not a sound file that can be read (").append(sf_strerror(nullptr)).append(")");
    }
    else
    {
        sf_close(sound);
        // The decoder's refusals, so that a clip measured here also loads.
        if (info.channels < 1 || info.channels > AudioClip::MAX_CHANNELS || info.samplerate <= 0)
        {
            failure.append("has ")
                .append(std::to_string(info.channels))
                .append(" channels; clips are mono or stereo");
        }
        else if (info.frames <= 0)
        {
            failure.append("holds no frames");
        }
        // An Ogg file whose last page is cut off has no length to give: its clip would play short.
        else if (info.frames == SF_COUNT_MAX)
        {
            failure.append("does not give its length (an Ogg file cut short)");
        }
    }
    if (!failure.empty())
    {
        reason = "the file '" + file->string() + "' " + failure;
        return std::nullopt;
    }
    return AudioClipInfo(info.frames, info.samplerate);
}

} // namespace Korvale::Engine
