#pragma once

// An encoded video held in memory, opened with FFmpeg's demuxer: the loader reads its streams through
// it and each decoder thread has its own. Only the video module includes this header.

extern "C"
{
#include <libavformat/avformat.h>
}

#include <cstdint>
#include <memory>
#include <string>

namespace Korvale::Engine
{

class VideoInput
{
public:
    // Throws std::runtime_error with the reason when the bytes are not a video FFmpeg can read.
    explicit VideoInput(std::shared_ptr<const std::string> bytes);
    ~VideoInput();
    VideoInput(const VideoInput&) = delete;
    VideoInput& operator=(const VideoInput&) = delete;

    AVFormatContext* Format() const { return format; }
    const AVStream* PictureStream() const { return format->streams[pictureStream]; }
    int PictureStreamIndex() const { return pictureStream; }
    // −1 when the file has no sound.
    int SoundStreamIndex() const { return soundStream; }
    // Back to the first picture; false when the demuxer cannot go there.
    bool Rewind();

    static std::string ErrorText(int error);

private:
    void Close();
    static int Read(void* opaque, std::uint8_t* buffer, int size);
    static std::int64_t Seek(void* opaque, std::int64_t offset, int whence);

    std::shared_ptr<const std::string> bytes;
    std::int64_t position = 0;
    AVIOContext* io = nullptr;
    AVFormatContext* format = nullptr;
    int pictureStream = -1;
    int soundStream = -1;
};

} // namespace Korvale::Engine
