/*
 * Moves interleaved float samples to and from disk through libsndfile, a block at a time. Write
 * streams into a temporary file and renames it once the close has succeeded, so a failed write
 * leaves an earlier file at the path as it was. Read sizes its buffer from the header and then
 * cuts it to what was really decoded.
 */
#include "tools/levelgen/SoundFile.h"

#include <algorithm>
#include <filesystem>
#include <sndfile.h>
#include <stdexcept>

namespace Korvale::Tavrine::Tools::LevelGen
{

namespace
{

constexpr sf_count_t BLOCK_FRAMES = 4096;

} // namespace

void SoundFile::Write(const std::string& path, const std::vector<float>& interleaved, int sampleRate,
                      int channels, Encoding encoding)
{
    const std::string temporary = path + ".part";
    SF_INFO info{};
    info.samplerate = sampleRate;
    info.channels = channels;
    info.format =
        encoding == Encoding::Flac ? SF_FORMAT_FLAC | SF_FORMAT_PCM_24 : SF_FORMAT_OGG | SF_FORMAT_VORBIS;
    SNDFILE* file = sf_open(temporary.c_str(), SFM_WRITE, &info);
    if (!file)
    {
        // No handle exists after a failed open, so the null handle asks libsndfile for the error
        // of that open.
        throw std::runtime_error("cannot write " + path + ": " + sf_strerror(nullptr));
    }
    if (encoding == Encoding::Flac)
    {
        // Without it a sample past full scale wraps around to the opposite sign.
        sf_command(file, SFC_SET_CLIPPING, nullptr, SF_TRUE);
    }
    else
    {
        double quality = QUALITY;
        sf_command(file, SFC_SET_VBR_ENCODING_QUALITY, &quality, sizeof quality);
    }
    // Counted in frames, one sample per channel: 9600 stereo samples are 4800 frames. Samples that
    // do not fill a last frame are dropped, and channels must not be zero.
    const sf_count_t frames = static_cast<sf_count_t>(interleaved.size()) / channels;
    for (sf_count_t done = 0; done < frames;)
    {
        const sf_count_t count = std::min(BLOCK_FRAMES, frames - done);
        if (sf_writef_float(file, interleaved.data() + done * channels, count) != count)
        {
            // The reason is copied before the close, which frees the handle it is read from.
            const std::string reason = sf_strerror(file);
            sf_close(file);
            std::filesystem::remove(temporary);
            throw std::runtime_error("cannot write " + path + ": " + reason);
        }
        done += count;
    }
    // Closing still flushes encoded data, so a full disk may show only here.
    if (sf_close(file) != 0)
    {
        std::filesystem::remove(temporary);
        throw std::runtime_error("cannot finish " + path);
    }
    std::filesystem::rename(temporary, path);
}

SoundFile::Sound SoundFile::Read(const std::string& path)
{
    SF_INFO info{};
    SNDFILE* file = sf_open(path.c_str(), SFM_READ, &info);
    if (!file)
    {
        throw std::runtime_error("cannot read " + path + ": " + sf_strerror(nullptr));
    }
    Sound sound;
    sound.sampleRate = info.samplerate;
    sound.channels = info.channels;
    sound.samples.resize(static_cast<std::size_t>(info.frames * info.channels));
    sf_count_t done = 0;
    while (done < info.frames)
    {
        const sf_count_t count = sf_readf_float(file, sound.samples.data() + done * info.channels,
                                                std::min(BLOCK_FRAMES, info.frames - done));
        // Ends the loop when the data stops before the header's count; the caller then gets a
        // shorter sound and no exception.
        if (count <= 0)
        {
            break;
        }
        done += count;
    }
    sf_close(file);
    sound.samples.resize(static_cast<std::size_t>(done * info.channels));
    return sound;
}

} // namespace Korvale::Tavrine::Tools::LevelGen
