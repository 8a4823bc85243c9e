#pragma once

// Writes and reads stereo sound files through libsndfile: Ogg Vorbis for the game's clips, FLAC for the
// clip cache, whose renders are turned up or down after the cache and so must not lose anything there.
// Writing goes in blocks of a few thousand frames, because libvorbis overflows its stack when handed
// minutes of sound in one call.

#include <string>
#include <vector>

namespace Korvale::Tavrine::Tools::LevelGen
{

class SoundFile
{
public:
    static constexpr double QUALITY = 0.45; // of the Ogg Vorbis encoding

    enum class Encoding
    {
        OggVorbis,
        // 24-bit FLAC; what lies beyond full scale is clipped.
        Flac,
    };

    struct Sound
    {
        int sampleRate = 0;
        int channels = 0;
        std::vector<float> samples; // interleaved
        long Frames() const { return channels > 0 ? static_cast<long>(samples.size()) / channels : 0; }
    };

    // Writes into a temporary file beside path and renames it, so a reader never sees half a file.
    // Failures are std::runtime_error.
    static void Write(const std::string& path, const std::vector<float>& interleaved, int sampleRate,
                      int channels, Encoding encoding);
    // Reads either encoding; a file that cannot be opened is a std::runtime_error.
    static Sound Read(const std::string& path);
};

} // namespace Korvale::Tavrine::Tools::LevelGen
