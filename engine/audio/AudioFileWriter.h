#pragma once

// Writes float PCM to a sound file: WAV (32-bit float) for recordings of the mixer, FLAC and Ogg Vorbis
// for generated content.

#include <filesystem>
#include <span>
#include <string>

namespace Korvale::Engine
{

enum class AudioFileFormat
{
    Wav,
    Flac,
    OggVorbis,
};

class AudioFileWriter
{
public:
    // `samples` interleaved with `channels` per frame. False, with the reason, when the file cannot be
    // written.
    static bool Write(const std::filesystem::path& path, std::span<const float> samples, int channels,
                      int sampleRate, AudioFileFormat format, std::string* reason = nullptr);
};

} // namespace Korvale::Engine
