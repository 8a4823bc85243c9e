/*
 * Lets FFmpeg demux a video that sits in memory. The constructor puts an I/O context over the
 * shared bytes, opens the format through it, then picks the picture stream and the first audio
 * stream. FFmpeg pulls data by calling Read and Seek with this object as the opaque pointer, and
 * both work on the one byte position, so an input serves a single reader at a time.
 */
#include "engine/video/VideoInput.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>

namespace Korvale::Engine
{
namespace
{

constexpr int IO_BUFFER_BYTES = 32 * 1024;

} // namespace

VideoInput::VideoInput(std::shared_ptr<const std::string> encoded)
    : bytes(std::move(encoded))
{
    // FFmpeg may free or replace this buffer, so it must come from av_malloc.
    auto* buffer = static_cast<std::uint8_t*>(av_malloc(IO_BUFFER_BYTES));
    io = buffer != nullptr ? avio_alloc_context(buffer, IO_BUFFER_BYTES, 0, this, &Read, nullptr, &Seek)
                           : nullptr;
    format = io != nullptr ? avformat_alloc_context() : nullptr;
    if (format == nullptr)
    {
        // Without a context nothing owns the buffer yet; once there is one, Close frees the buffer
        // through it.
        if (io == nullptr)
        {
            av_free(buffer);
        }
        // The destructor does not run when a constructor throws, so each failure path closes by
        // hand first.
        Close();
        throw std::runtime_error("there is not enough memory to open the video");
    }
    format->pb = io;
    format->flags |= AVFMT_FLAG_CUSTOM_IO;
    // On failure FFmpeg frees the context it was given.
    int result = avformat_open_input(&format, nullptr, nullptr, nullptr);
    if (result >= 0)
    {
        result = avformat_find_stream_info(format, nullptr);
    }
    if (result < 0)
    {
        Close();
        throw std::runtime_error("the file is damaged or not a video (" + ErrorText(result) + ")");
    }
    pictureStream = av_find_best_stream(format, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
    if (pictureStream < 0)
    {
        Close();
        throw std::runtime_error("the file has no video stream");
    }
    for (unsigned i = 0; i < format->nb_streams; ++i)
    {
        if (format->streams[i]->codecpar->codec_type == AVMEDIA_TYPE_AUDIO)
        {
            soundStream = static_cast<int>(i);
            break;
        }
    }
}

VideoInput::~VideoInput()
{
    Close();
}

// Also runs on a half-opened input, so either pointer may be null. The format goes first because
// it reads through the I/O context, which custom I/O leaves for us to free.
void VideoInput::Close()
{
    avformat_close_input(&format);
    if (io != nullptr)
    {
        // The demuxer may have replaced the buffer it was given; the context owns whichever it holds.
        av_freep(&io->buffer);
        avio_context_free(&io);
    }
}

// The target is in the picture stream's own time base, and a stream may start later than 0. The
// backward flag accepts a key frame at or before the target.
bool VideoInput::Rewind()
{
    return av_seek_frame(format, pictureStream,
                         PictureStream()->start_time == AV_NOPTS_VALUE ? 0 : PictureStream()->start_time,
                         AVSEEK_FLAG_BACKWARD) >= 0;
}

std::string VideoInput::ErrorText(int error)
{
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(error, text, sizeof(text));
    return text;
}

int VideoInput::Read(void* opaque, std::uint8_t* buffer, int size)
{
    auto& input = *static_cast<VideoInput*>(opaque);
    const auto total = static_cast<std::int64_t>(input.bytes->size());
    // With 1000 bytes and the position at 990, a request for 32768 gives 10; the next one gives 0
    // and reports the end.
    const auto count = std::min<std::int64_t>(size, total - input.position);
    if (count <= 0)
    {
        return AVERROR_EOF;
    }
    std::memcpy(buffer, input.bytes->data() + input.position, static_cast<std::size_t>(count));
    input.position += count;
    return static_cast<int>(count);
}

std::int64_t VideoInput::Seek(void* opaque, std::int64_t offset, int whence)
{
    auto& input = *static_cast<VideoInput*>(opaque);
    const auto total = static_cast<std::int64_t>(input.bytes->size());
    // FFmpeg may add the force flag to any mode, so it is masked off before the comparison.
    switch (whence & ~AVSEEK_FORCE)
    {
    case AVSEEK_SIZE:
        return total;
    case SEEK_SET:
        break;
    case SEEK_CUR:
        offset += input.position;
        break;
    case SEEK_END:
        offset += total;
        break;
    default:
        return AVERROR(EINVAL);
    }
    // An offset equal to the size is allowed: the next Read then reports the end. A refused seek
    // leaves the position as it was.
    if (offset < 0 || offset > total)
    {
        return AVERROR(EINVAL);
    }
    input.position = offset;
    return offset;
}

} // namespace Korvale::Engine
