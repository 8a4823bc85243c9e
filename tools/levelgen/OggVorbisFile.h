#pragma once

// Writes and reads stereo Ogg Vorbis files through libsndfile. Writing goes in blocks of a few
// thousand frames, because libvorbis overflows its stack when handed minutes of sound in one call.

#include <string>
#include <vector>

namespace Korvale::Tavrine::Tools::LevelGen
{

class OggVorbisFile
{
public:
    static constexpr double QUALITY = 0.45;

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
                      int channels);
    static Sound Read(const std::string& path);
};

} // namespace Korvale::Tavrine::Tools::LevelGen
