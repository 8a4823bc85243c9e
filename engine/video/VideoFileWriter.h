#pragma once

// Writes a video file: WebM with VP9 pictures and, when asked for, a Vorbis sound track. The content
// pipeline makes its clips with it, and the tests and benchmarks their own small videos.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <string>

namespace Korvale::Engine
{

struct VideoFileSettings
{
    int width = 0;
    int height = 0;
    int framesPerSecond = 30;
    // 0 for a video without sound.
    int soundChannels = 0;
    int sampleRate = 48000;
};

struct VideoFileEncoder;

class VideoFileWriter
{
public:
    // None, with the reason, when the file or its encoders cannot be opened.
    static std::unique_ptr<VideoFileWriter> Create(const std::filesystem::path& path,
                                                   const VideoFileSettings& settings, std::string& reason);
    ~VideoFileWriter();
    VideoFileWriter(const VideoFileWriter&) = delete;
    VideoFileWriter& operator=(const VideoFileWriter&) = delete;

    // Sound is given before the pictures it plays under: interleaved float PCM.
    bool AddSound(std::span<const float> samples, std::string& reason);
    // One picture of width x height RGBA from the bottom row up.
    bool AddPicture(std::span<const std::uint8_t> pixels, std::string& reason);
    // Writes what is left and closes the file.
    bool Finish(std::string& reason);

private:
    explicit VideoFileWriter(std::unique_ptr<VideoFileEncoder> encoder);

    std::unique_ptr<VideoFileEncoder> encoder;
};

} // namespace Korvale::Engine
