#include "engine/audio/AudioFileWriter.h"

#include <algorithm>
#include <sndfile.h>

namespace Korvale::Engine
{
namespace
{

// libvorbis runs out of stack when one write hands it minutes of audio, so files are written in
// blocks of this many frames.
constexpr sf_count_t WRITE_BLOCK_FRAMES = 4096;

int FormatCode(AudioFileFormat format)
{
    switch (format)
    {
    case AudioFileFormat::Flac:
        return SF_FORMAT_FLAC | SF_FORMAT_PCM_24;
    case AudioFileFormat::OggVorbis:
        return SF_FORMAT_OGG | SF_FORMAT_VORBIS;
    case AudioFileFormat::Wav:
        break;
    }
    return SF_FORMAT_WAV | SF_FORMAT_FLOAT;
}

bool Fail(std::string* reason, std::string text)
{
    if (reason != nullptr)
    {
        *reason = std::move(text);
    }
    return false;
}

} // namespace

bool AudioFileWriter::Write(const std::filesystem::path& path, std::span<const float> samples, int channels,
                            int sampleRate, AudioFileFormat format, std::string* reason)
{
    if (channels <= 0 || sampleRate <= 0 || samples.size() % static_cast<std::size_t>(channels) != 0)
    {
        return Fail(reason, "the samples, channels and sample rate do not make whole frames");
    }
    SF_INFO info{};
    info.samplerate = sampleRate;
    info.channels = channels;
    info.format = FormatCode(format);
    SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
    if (file == nullptr)
    {
        return Fail(reason, "cannot write '" + path.string() + "': " + sf_strerror(nullptr));
    }
    // Integer formats clip out-of-range samples instead of wrapping them round.
    sf_command(file, SFC_SET_CLIPPING, nullptr, SF_TRUE);
    // The peak chunk of float files carries the time of writing: the same samples would not make the
    // same file.
    sf_command(file, SFC_SET_ADD_PEAK_CHUNK, nullptr, SF_FALSE);
    const auto frames = static_cast<sf_count_t>(samples.size() / static_cast<std::size_t>(channels));
    bool written = true;
    for (sf_count_t first = 0; first < frames && written; first += WRITE_BLOCK_FRAMES)
    {
        const sf_count_t count = std::min(WRITE_BLOCK_FRAMES, frames - first);
        written = sf_writef_float(file, samples.data() + first * channels, count) == count;
    }
    std::string failure = written ? std::string() : sf_strerror(file);
    if (sf_close(file) != 0 && written)
    {
        written = false;
        failure = "closing the file failed";
    }
    if (!written)
    {
        return Fail(reason, "cannot write '" + path.string() + "': " + failure);
    }
    return true;
}

} // namespace Korvale::Engine
