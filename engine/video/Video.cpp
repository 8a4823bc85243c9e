/*
 * Loads a video by reading its whole file once: the pictures are only counted and timed, while the
 * sound is decoded in full to float samples. Decode keeps the encoded bytes, opens them with
 * VideoInput and passes sound packets to SoundTrackDecoder, whose Finish must come after the last
 * packet. It then checks the pictures' end against the length the header states. Failures found
 * here are thrown as std::runtime_error, and Register makes Decode the loader for the video file
 * types.
 */
#include "engine/video/Video.h"

#include "engine/audio/AudioClip.h"
#include "engine/resources/ResourceManager.h"
#include "engine/video/VideoInput.h"

extern "C"
{
#include <libavcodec/avcodec.h>
#include <libswresample/swresample.h>
}

#include <algorithm>
#include <stdexcept>
#include <vector>

namespace Korvale::Engine
{
namespace
{

// The muxers round times to the millisecond; a file whose pictures end more than this before the
// length its header gives has lost its tail.
constexpr double TRUNCATION_SLACK_FRAMES = 1.5;

// FFmpeg's free functions take the address of a pointer and set it to null. These deleters pass
// their own parameter, which lets std::unique_ptr own the objects and free them when an exception
// leaves Decode.
struct PacketDeleter
{
    void operator()(AVPacket* packet) const { av_packet_free(&packet); }
};
struct FrameDeleter
{
    void operator()(AVFrame* frame) const { av_frame_free(&frame); }
};
struct CodecDeleter
{
    void operator()(AVCodecContext* codec) const { avcodec_free_context(&codec); }
};
struct ResamplerDeleter
{
    void operator()(SwrContext* resampler) const { swr_free(&resampler); }
};

double Seconds(std::int64_t time, AVRational base)
{
    return static_cast<double>(time) * av_q2d(base);
}

// Decodes the sound track to interleaved float PCM at `sampleRate`, one or two channels.
class SoundTrackDecoder
{
public:
    SoundTrackDecoder(const AVStream& stream, int sampleRate)
        : rate(sampleRate)
    {
        const AVCodec* decoder = avcodec_find_decoder(stream.codecpar->codec_id);
        if (decoder == nullptr)
        {
            throw std::runtime_error(std::string("there is no decoder for its sound (") +
                                     avcodec_get_name(stream.codecpar->codec_id) + ")");
        }
        codec.reset(avcodec_alloc_context3(decoder));
        frame.reset(av_frame_alloc());
        if (!codec || !frame || avcodec_parameters_to_context(codec.get(), stream.codecpar) < 0 ||
            avcodec_open2(codec.get(), decoder, nullptr) < 0)
        {
            throw std::runtime_error("its sound cannot be decoded");
        }
        // Sound with more than two channels is mixed down by the resampler, so 6 become 2 while
        // mono stays mono.
        channels = std::min(codec->ch_layout.nb_channels, 2);
        if (channels < 1)
        {
            throw std::runtime_error("its sound has no channels");
        }
        AVChannelLayout outLayout;
        av_channel_layout_default(&outLayout, channels);
        SwrContext* made = nullptr;
        if (swr_alloc_set_opts2(&made, &outLayout, AV_SAMPLE_FMT_FLT, rate, &codec->ch_layout,
                                codec->sample_fmt, codec->sample_rate, 0, nullptr) < 0 ||
            swr_init(made) < 0)
        {
            swr_free(&made);
            throw std::runtime_error("its sound cannot be resampled");
        }
        resampler.reset(made);
    }

    // One packet can complete no frame or several, so frames are taken until the decoder asks for
    // more input; leaving some behind could make it refuse the next packet. A null packet starts
    // the final drain, which ends with AVERROR_EOF.
    void Send(const AVPacket* packet)
    {
        if (avcodec_send_packet(codec.get(), packet) < 0)
        {
            throw std::runtime_error("its sound is damaged");
        }
        while (true)
        {
            const int received = avcodec_receive_frame(codec.get(), frame.get());
            if (received == AVERROR(EAGAIN) || received == AVERROR_EOF)
            {
                break;
            }
            if (received < 0)
            {
                throw std::runtime_error("its sound is damaged (" + VideoInput::ErrorText(received) + ")");
            }
            Convert(const_cast<const std::uint8_t**>(frame->extended_data), frame->nb_samples);
            av_frame_unref(frame.get());
        }
    }

    // Drains the decoder before the resampler, because the decoder's last frames still feed it;
    // the null input then brings out the samples the resampler held back. The samples are moved
    // out, so this is called once. A track that gave no samples yields null.
    std::shared_ptr<const AudioClip> Finish()
    {
        Send(nullptr);
        Convert(nullptr, 0);
        if (samples.empty())
        {
            return nullptr;
        }
        return std::make_shared<const AudioClip>(std::move(samples), channels, rate, codec->sample_rate);
    }

private:
    void Convert(const std::uint8_t** input, int count)
    {
        // This is an upper bound per channel, so the buffer grows to it and is cut back to what
        // was made. In stereo, room for 1100 adds 2200 floats, and 1024 made keeps 2048.
        const int room = swr_get_out_samples(resampler.get(), count);
        if (room <= 0)
        {
            return;
        }
        const std::size_t at = samples.size();
        samples.resize(at + static_cast<std::size_t>(room) * static_cast<std::size_t>(channels));
        // Taken after the resize, which may move the storage. One pointer is enough because
        // interleaved samples share one plane.
        auto* output = reinterpret_cast<std::uint8_t*>(samples.data() + at);
        const int made = swr_convert(resampler.get(), &output, room, input, count);
        if (made < 0)
        {
            throw std::runtime_error("its sound cannot be resampled");
        }
        samples.resize(at + static_cast<std::size_t>(made) * static_cast<std::size_t>(channels));
    }

    int rate;
    int channels = 0;
    std::unique_ptr<AVCodecContext, CodecDeleter> codec;
    std::unique_ptr<AVFrame, FrameDeleter> frame;
    std::unique_ptr<SwrContext, ResamplerDeleter> resampler;
    std::vector<float> samples;
};

} // namespace

std::shared_ptr<const Video> Video::Decode(const std::string& bytes, int sampleRate)
{
    auto video = std::make_shared<Video>();
    video->encoded = std::make_shared<const std::string>(bytes);
    VideoInput input(video->encoded);
    const AVStream& pictures = *input.PictureStream();
    // Checked here although no picture is decoded, so that the load fails rather than the
    // playback.
    if (avcodec_find_decoder(pictures.codecpar->codec_id) == nullptr)
    {
        throw std::runtime_error(std::string("there is no decoder for its pictures (") +
                                 avcodec_get_name(pictures.codecpar->codec_id) + ")");
    }
    video->width = pictures.codecpar->width;
    video->height = pictures.codecpar->height;
    const AVRational rate =
        av_guess_frame_rate(input.Format(), input.Format()->streams[input.PictureStreamIndex()], nullptr);
    // An unknown rate becomes 0 and is refused below, which also keeps the later divisions by it
    // valid.
    video->framesPerSecond = rate.num > 0 && rate.den > 0 ? av_q2d(rate) : 0.0;
    if (video->width <= 0 || video->height <= 0 || video->framesPerSecond <= 0.0)
    {
        throw std::runtime_error("its pictures have no size or no frame rate");
    }

    std::unique_ptr<SoundTrackDecoder> sound;
    if (input.SoundStreamIndex() >= 0)
    {
        sound = std::make_unique<SoundTrackDecoder>(*input.Format()->streams[input.SoundStreamIndex()],
                                                    sampleRate);
    }
    const std::int64_t firstTime = pictures.start_time == AV_NOPTS_VALUE ? 0 : pictures.start_time;
    double picturesEnd = 0.0;
    std::unique_ptr<AVPacket, PacketDeleter> packet(av_packet_alloc());
    if (!packet)
    {
        throw std::runtime_error("there is not enough memory to read the video");
    }
    while (true)
    {
        const int read = av_read_frame(input.Format(), packet.get());
        if (read == AVERROR_EOF)
        {
            break;
        }
        if (read < 0)
        {
            throw std::runtime_error("the file is damaged (" + VideoInput::ErrorText(read) + ")");
        }
        if (packet->stream_index == input.PictureStreamIndex())
        {
            ++video->frameCount;
            if (packet->pts != AV_NOPTS_VALUE)
            {
                // Packets come in decoding order, so a later one may show earlier, and the largest
                // end is kept. Times of 0, 120, 40 and 80 ms with 40 ms each give 0.16 s.
                const std::int64_t duration = packet->duration > 0 ? packet->duration : 0;
                picturesEnd =
                    std::max(picturesEnd, Seconds(packet->pts - firstTime + duration, pictures.time_base));
            }
        }
        else if (sound && packet->stream_index == input.SoundStreamIndex())
        {
            sound->Send(packet.get());
        }
        av_packet_unref(packet.get());
    }
    if (video->frameCount == 0)
    {
        throw std::runtime_error("the file has no pictures");
    }
    // Times or durations may be missing, so the count sets a lower bound: 48 pictures at 24 per
    // second end no earlier than 2 s.
    picturesEnd = std::max(picturesEnd, static_cast<double>(video->frameCount) / video->framesPerSecond);
    const AVFormatContext& format = *input.Format();
    if (format.duration != AV_NOPTS_VALUE && format.duration > 0)
    {
        const double stated = static_cast<double>(format.duration) / AV_TIME_BASE;
        // At 25 pictures per second the slack is 0.06 s, so against a stated 10 s an end at 9.95 s
        // passes and one at 9.90 s is refused.
        if (picturesEnd + TRUNCATION_SLACK_FRAMES / video->framesPerSecond < stated)
        {
            throw std::runtime_error("the file is truncated: its pictures end at " +
                                     std::to_string(picturesEnd) + " s of " + std::to_string(stated) + " s");
        }
    }
    if (sound)
    {
        video->soundTrack = sound->Finish();
    }
    video->length = std::max(picturesEnd, video->soundTrack ? video->soundTrack->Length() : 0.0);
    return video;
}

void Video::Register(ResourceManager& resources, int sampleRate)
{
    // FFmpeg would print its own notes on stderr, past the game's log; what goes wrong with a video
    // reaches the log as the reason its load failed.
    av_log_set_level(AV_LOG_QUIET);
    // The sample rate is captured by value because the loader outlives this call.
    resources.RegisterType<Video>("video", {".webm", ".mkv", ".mp4", ".ogv"},
                                  [sampleRate](const std::string& bytes)
                                  { return Decode(bytes, sampleRate); });
}

} // namespace Korvale::Engine
