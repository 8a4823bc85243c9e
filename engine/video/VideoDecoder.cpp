/*
 * Turns a video's packets into RGBA pictures on a worker thread and passes them on through a ring
 * guarded by one mutex. Run picks a free slot under the lock, fills it through DecodeNext with the
 * lock released, then counts it as queued, while Front and Pop read and free slots at the other
 * end. Rewind empties the queue and raises a generation number; the worker sees the difference,
 * restarts the input and drops any picture begun before it. The codec state and the input belong
 * to the worker alone once its thread has started.
 */
#include "engine/video/VideoDecoder.h"

#include "engine/platform/ThreadName.h"
#include "engine/video/Video.h"
#include "engine/video/VideoInput.h"

// FFmpeg's headers declare plain C functions without a C++ guard, so without this block the linker
// would look for mangled names.
extern "C"
{
#include <libavcodec/avcodec.h>
#include <libswscale/swscale.h>
}

#include <cstring>
#include <stdexcept>

namespace Korvale::Engine
{
namespace
{

constexpr int SCALED_ALIGNMENT = 64;

} // namespace

// FFmpeg's state for one decoder, kept out of the header.
struct VideoDecoderCodec
{
    AVCodecContext* context = nullptr;
    AVPacket* packet = nullptr;
    AVFrame* frame = nullptr;
    SwsContext* scaler = nullptr;
    // The scaler writes whole aligned blocks, past the end of a row; it scales into this padded
    // picture, from which the rows go bottom first into the picture handed out.
    std::uint8_t* scaled = nullptr;
    int scaledStride = 0;
    // Set once the input has run out and the decoder has been told so; Restart clears it.
    bool draining = false;

    // Each of these calls accepts null, so a constructor that throws halfway still releases what
    // it had made.
    ~VideoDecoderCodec()
    {
        av_free(scaled);
        sws_freeContext(scaler);
        av_frame_free(&frame);
        av_packet_free(&packet);
        avcodec_free_context(&context);
    }
};

// `shown` is empty after the move, so the input is built from the member `video`, which is
// declared first and so already set.
VideoDecoder::VideoDecoder(std::shared_ptr<const Video> shown, int pixelWidth, int pixelHeight)
    : video(std::move(shown))
    , input(std::make_unique<VideoInput>(video->Encoded()))
    , codec(std::make_unique<VideoDecoderCodec>())
    , width(pixelWidth)
    , height(pixelHeight)
{
    const AVStream& stream = *input->PictureStream();
    const AVCodec* decoder = avcodec_find_decoder(stream.codecpar->codec_id);
    codec->context = decoder != nullptr ? avcodec_alloc_context3(decoder) : nullptr;
    codec->packet = av_packet_alloc();
    codec->frame = av_frame_alloc();
    if (codec->context == nullptr || codec->packet == nullptr || codec->frame == nullptr ||
        avcodec_parameters_to_context(codec->context, stream.codecpar) < 0)
    {
        throw std::runtime_error("the video's pictures cannot be decoded");
    }
    // One thread of its own is enough ahead of a 30 fps picture, and leaves the cores to the game.
    codec->context->thread_count = 1;
    if (avcodec_open2(codec->context, decoder, nullptr) < 0)
    {
        throw std::runtime_error("the video's pictures cannot be decoded");
    }
    // Kept in the stream's own time units, so that DecodeNext can subtract it before converting to
    // seconds.
    firstTime = stream.start_time == AV_NOPTS_VALUE ? 0 : stream.start_time;
    const auto bytes = static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4;
    if (bytes > 0)
    {
        // Rounds a row up to a multiple of 64 bytes: a width of 100 needs 400 bytes and gets 448.
        // One spare row is allocated after the last for writes past its end.
        codec->scaledStride = FFALIGN(width * 4, SCALED_ALIGNMENT);
        codec->scaled = static_cast<std::uint8_t*>(
            av_malloc(static_cast<std::size_t>(codec->scaledStride) * static_cast<std::size_t>(height + 1)));
        if (codec->scaled == nullptr)
        {
            throw std::runtime_error("there is not enough memory for the video's pictures");
        }
    }
    // With no pixels wanted, `bytes` is 0 and the pictures carry only their number and time.
    for (auto& picture : ring)
    {
        picture.pixels.resize(bytes);
    }
    // Started last, when everything Run touches exists. A throw after this point would destroy a
    // joinable thread and end the program.
    worker = std::thread([this] { Run(); });
}

// Setting the flag under the lock keeps the worker from missing it between testing its condition
// and falling asleep. The join waits out a picture being decoded, since the worker uses the
// members that are destroyed next.
VideoDecoder::~VideoDecoder()
{
    {
        const std::lock_guard guard(lock);
        stopping = true;
    }
    changed.notify_all();
    worker.join();
}

VideoDecoder::Picture* VideoDecoder::Front(int skip)
{
    const std::lock_guard guard(lock);
    // The pointer outlives the lock because the worker writes only to slots outside the queued
    // ones. It must not be used after Pop or Rewind gives the slot back. With `readAt` 2 and two
    // queued, a skip of 1 gives slot (2 + 1) % 3 = 0.
    return skip < queued ? &ring[static_cast<std::size_t>((readAt + skip) % RING_SIZE)] : nullptr;
}

void VideoDecoder::Pop()
{
    {
        const std::lock_guard guard(lock);
        if (queued == 0)
        {
            return;
        }
        // One forward and one fewer leaves `readAt + queued` the same, so a slot the worker is
        // filling meanwhile is still the next to be queued.
        readAt = (readAt + 1) % RING_SIZE;
        --queued;
    }
    changed.notify_all();
}

bool VideoDecoder::Finished()
{
    const std::lock_guard guard(lock);
    return ended && queued == 0 && decoderGeneration == generation;
}

void VideoDecoder::Rewind()
{
    {
        const std::lock_guard guard(lock);
        // The worker may be in the middle of a picture, so the input is not touched here; Run sees
        // the new number and restarts it on its own thread.
        ++generation;
        queued = 0;
        ended = false;
    }
    changed.notify_all();
}

void VideoDecoder::WaitUntilAhead()
{
    std::unique_lock guard(lock);
    // Matching generations are required so that a full ring or an end is not reported before a
    // pending rewind has been carried out.
    changed.wait(guard, [this]
                 { return stopping || (decoderGeneration == generation && (ended || queued == RING_SIZE)); });
}

void VideoDecoder::Run()
{
    SetCurrentThreadName("VideoDecoder");
    std::unique_lock guard(lock);
    while (true)
    {
        changed.wait(
            guard,
            [this] { return stopping || decoderGeneration != generation || (!ended && queued < RING_SIZE); });
        if (stopping)
        {
            return;
        }
        if (decoderGeneration != generation)
        {
            // Copied before unlocking: another Rewind during Restart makes the numbers differ
            // again, and the next pass restarts once more.
            decoderGeneration = generation;
            guard.unlock();
            Restart();
            guard.lock();
            changed.notify_all();
            continue;
        }
        const std::uint64_t decoding = generation;
        // Pictures are taken in ring order, so the slot after the queued ones is free.
        Picture& target = ring[static_cast<std::size_t>((readAt + queued) % RING_SIZE)];
        guard.unlock();
        const bool decodedOne = DecodeNext(target);
        guard.lock();
        // A rewind came while decoding. The picture is dropped simply by not raising `queued`, and
        // an end reached before the rewind is not recorded.
        if (decoding != generation)
        {
            continue;
        }
        if (decodedOne)
        {
            ++queued;
        }
        else
        {
            // The worker now sleeps until a rewind or the destructor, as its wait condition asks
            // for `!ended`.
            ended = true;
        }
        changed.notify_all();
    }
}

void VideoDecoder::Restart()
{
    input->Rewind();
    // Drops the pictures and references the decoder still holds from the old position, and lets it
    // take packets again after a drain.
    avcodec_flush_buffers(codec->context);
    codec->draining = false;
    decoded = 0;
}

// Asks the decoder for a picture first and feeds it a packet only when it has none ready, as one
// packet need not yield one picture. Runs on the worker without the lock.
bool VideoDecoder::DecodeNext(Picture& target)
{
    AVCodecContext* context = codec->context;
    while (true)
    {
        const int received = avcodec_receive_frame(context, codec->frame);
        if (received == 0)
        {
            break;
        }
        if (received == AVERROR_EOF)
        {
            return false;
        }
        if (codec->draining)
        {
            // A decoder that will give nothing more without input has nothing more at the end.
            return false;
        }
        const int read = av_read_frame(input->Format(), codec->packet);
        if (read < 0)
        {
            codec->draining = true;
            // A null packet starts the drain: the decoder then gives out the pictures it was
            // holding back for reordering before it reports the end.
            avcodec_send_packet(context, nullptr);
            continue;
        }
        if (codec->packet->stream_index == input->PictureStreamIndex())
        {
            // A damaged packet is skipped: the picture before it stays on screen.
            avcodec_send_packet(context, codec->packet);
        }
        // Needed for packets of other streams as well; the decoder keeps its own reference to what
        // it was sent.
        av_packet_unref(codec->packet);
    }

    AVFrame* frame = codec->frame;
    const std::int64_t stamp = frame->best_effort_timestamp;
    target.frame = decoded;
    // Without a stamp the time comes from the count: picture 45 at 30 fps is at 1.5 s. With one, a
    // stamp of 1033 after a first time of 1000, in units of 1/1000 s, gives 0.033 s.
    target.time = stamp == AV_NOPTS_VALUE
                      ? static_cast<double>(decoded) / video->FramesPerSecond()
                      : static_cast<double>(stamp - firstTime) * av_q2d(input->PictureStream()->time_base);
    ++decoded;
    if (width > 0 && height > 0)
    {
        // Reuses the scaler while the sizes and format stay the same and makes a new one if the
        // stream changes them midway.
        codec->scaler = sws_getCachedContext(codec->scaler, frame->width, frame->height,
                                             static_cast<AVPixelFormat>(frame->format), width, height,
                                             AV_PIX_FMT_RGBA, SWS_BILINEAR, nullptr, nullptr, nullptr);
        if (codec->scaler != nullptr)
        {
            std::uint8_t* rows[4] = {codec->scaled, nullptr, nullptr, nullptr};
            const int strides[4] = {codec->scaledStride, 0, 0, 0};
            sws_scale(codec->scaler, frame->data, frame->linesize, 0, frame->height, rows, strides);
            // Textures keep the bottom row first.
            const auto rowBytes = static_cast<std::size_t>(width) * 4;
            // Copies only the visible bytes, leaving the padding behind, and turns the picture
            // over: of three rows, row 0 lands in row 2.
            for (int row = 0; row < height; ++row)
            {
                std::memcpy(target.pixels.data() + static_cast<std::size_t>(height - 1 - row) * rowBytes,
                            codec->scaled + static_cast<std::ptrdiff_t>(row) * codec->scaledStride, rowBytes);
            }
        }
    }
    av_frame_unref(frame);
    return true;
}

} // namespace Korvale::Engine
