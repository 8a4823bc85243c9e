/*
 * Encodes pictures as VP9 and optional sound as Vorbis into a WebM file. Create builds the
 * encoders, streams and reusable frames, then opens the file and writes its header. AddSound only
 * queues samples; AddPicture first encodes the queued sound due before that picture ends, then the
 * picture, so a picture's sound is best added ahead of it. Finish encodes the remaining sound,
 * empties both encoders and writes the trailer. Everything encoded goes through Drain into the
 * muxer, and failures come back as false or null with a reason.
 */
#include "engine/video/VideoFileWriter.h"

#include "engine/video/VideoInput.h"

extern "C"
{
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/opt.h>
#include <libswscale/swscale.h>
}

#include <algorithm>
#include <cstring>
#include <vector>

namespace Korvale::Engine
{

// FFmpeg's state for one file being written, kept out of the header.
struct VideoFileEncoder
{
    VideoFileSettings settings;
    AVFormatContext* format = nullptr;
    AVCodecContext* pictureCodec = nullptr;
    // Stays null for a video without sound, which is what AddSound, EncodeSound and Finish test.
    AVCodecContext* soundCodec = nullptr;
    AVStream* pictureStream = nullptr;
    AVStream* soundStream = nullptr;
    AVFrame* picture = nullptr;
    AVFrame* sound = nullptr;
    AVPacket* packet = nullptr;
    SwsContext* scaler = nullptr;
    // The picture top row first in padded rows, as the scaler reads whole aligned blocks.
    AVFrame* source = nullptr;
    // Interleaved samples not yet encoded: 1024 stereo frames take 2048 floats here.
    std::vector<float> pendingSound;
    // Also the timestamp of the next picture, counted in units of one picture.
    std::int64_t picturesWritten = 0;
    // Counts samples per channel, not floats, and includes any padding. It is the timestamp of the
    // next sound block in units of 1/sampleRate.
    std::int64_t soundFramesWritten = 0;
    bool headerWritten = false;
    bool finished = false;

    ~VideoFileEncoder()
    {
        // A file dropped before Finish succeeded in emptying the encoders still gets its trailer,
        // though without what the encoders were holding. Without a header there is nothing to
        // close off, and writing a trailer would be invalid.
        if (headerWritten && !finished)
        {
            av_write_trailer(format);
        }
        sws_freeContext(scaler);
        av_packet_free(&packet);
        av_frame_free(&sound);
        av_frame_free(&picture);
        av_frame_free(&source);
        avcodec_free_context(&soundCodec);
        avcodec_free_context(&pictureCodec);
        if (format != nullptr)
        {
            // Freeing the format context does not close the file, so it is closed first. The
            // handle is still null if Create failed before opening it.
            avio_closep(&format->pb);
            avformat_free_context(format);
        }
    }

    // The result is always false, so a caller can report and return in one statement.
    bool Fail(std::string& reason, const std::string& what, int error)
    {
        reason = what + " (" + VideoInput::ErrorText(error) + ")";
        return false;
    }

    // Sends one frame and writes every packet the encoder has ready, which may be none or several.
    // A null frame tells the encoder that no more will come and makes it give up all it holds.
    bool Drain(AVCodecContext* codec, AVStream* stream, const AVFrame* frame, std::string& reason)
    {
        int result = avcodec_send_frame(codec, frame);
        if (result < 0)
        {
            return Fail(reason, "the encoder refused a frame", result);
        }
        while ((result = avcodec_receive_packet(codec, packet)) == 0)
        {
            // The encoder counts in its own time base, while the muxer may have chosen another for
            // the stream when the header was written. Picture 45 at 30 fps becomes 1500 in a
            // stream that counts milliseconds.
            av_packet_rescale_ts(packet, codec->time_base, stream->time_base);
            // The encoder knows nothing of the streams in the file; without this, sound packets
            // would not be marked as belonging to the sound stream.
            packet->stream_index = stream->index;
            // Takes over the packet's data and leaves the packet blank, so it can be filled again
            // without an unref. The muxer holds packets back as needed to order the two streams by
            // time.
            result = av_interleaved_write_frame(format, packet);
            if (result < 0)
            {
                return Fail(reason, "the file cannot be written", result);
            }
        }
        // Wanting more input and having been emptied are the two normal ways for the loop to stop.
        return result == AVERROR(EAGAIN) || result == AVERROR_EOF ||
               Fail(reason, "the encoder failed", result);
    }

    // Encodes the pending sound up to `until` seconds, or all of it, padded, when `until` is below 0.
    bool EncodeSound(double until, std::string& reason)
    {
        if (soundCodec == nullptr)
        {
            return true;
        }
        const int channels = settings.soundChannels;
        // A frame size of 0 means the encoder takes blocks of any length; 1024 is then used, the
        // same size Create gives the sound frame.
        const int block = soundCodec->frame_size > 0 ? soundCodec->frame_size : 1024;
        std::size_t used = 0;
        while (true)
        {
            const std::size_t left = pendingSound.size() - used;
            // A block is due when its start lies before `until`. At 48000 Hz and 30 fps the first
            // picture ends at 0.0333 s: blocks of 1024 starting at 0 and 0.0213 s are due, the one
            // at 0.0427 s waits.
            const bool wanted =
                until < 0.0 || static_cast<double>(soundFramesWritten) / settings.sampleRate < until;
            // Before the end, a part block stays queued until later samples complete it, as
            // padding it now would put silence in the middle of the sound.
            if (left == 0 || !wanted || (until >= 0.0 && left < static_cast<std::size_t>(block * channels)))
            {
                break;
            }
            const int count =
                std::min<int>(block, static_cast<int>(left / static_cast<std::size_t>(channels)));
            // The encoder may still refer to the buffer of the last block, so a fresh one is made
            // if it does.
            if (av_frame_make_writable(sound) < 0)
            {
                reason = "the sound cannot be held";
                return false;
            }
            for (int channel = 0; channel < channels; ++channel)
            {
                // Splits the interleaved samples into one plane per channel: in stereo, sample 5
                // of channel 1 is read from `used + 11`. Past the last real sample the block is
                // filled with silence.
                auto* plane = reinterpret_cast<float*>(sound->data[channel]);
                for (int i = 0; i < block; ++i)
                {
                    plane[i] = i < count
                                   ? pendingSound[used + static_cast<std::size_t>(i * channels + channel)]
                                   : 0.0F;
                }
            }
            // An encoder with a fixed block gets the full padded length; one that takes any length
            // gets just the real samples.
            sound->nb_samples = soundCodec->frame_size > 0 ? block : count;
            sound->pts = soundFramesWritten;
            soundFramesWritten += sound->nb_samples;
            used += static_cast<std::size_t>(count * channels);
            if (!Drain(soundCodec, soundStream, sound, reason))
            {
                return false;
            }
        }
        // Removed once after the loop, so the samples left over are moved only one time.
        pendingSound.erase(pendingSound.begin(), pendingSound.begin() + static_cast<std::ptrdiff_t>(used));
        return true;
    }
};

namespace
{

// Finds and allocates an encoder but does not open it: the caller, who owns the result, fills in
// the settings and then calls avcodec_open2.
AVCodecContext* OpenEncoder(const char* name, AVFormatContext* format, std::string& reason)
{
    const AVCodec* codec = avcodec_find_encoder_by_name(name);
    AVCodecContext* context = codec != nullptr ? avcodec_alloc_context3(codec) : nullptr;
    if (context == nullptr)
    {
        reason = std::string("there is no encoder ") + name;
        return nullptr;
    }
    // Some containers keep the codec's setup data in the file header instead of in the packets.
    // The encoder must know this before it is opened.
    if ((format->oformat->flags & AVFMT_GLOBALHEADER) != 0)
    {
        context->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    }
    return context;
}

} // namespace

VideoFileWriter::VideoFileWriter(std::unique_ptr<VideoFileEncoder> made)
    : encoder(std::move(made))
{
}

// Defined here, where VideoFileEncoder is a complete type, as deleting it requires.
VideoFileWriter::~VideoFileWriter() = default;

std::unique_ptr<VideoFileWriter> VideoFileWriter::Create(const std::filesystem::path& path,
                                                         const VideoFileSettings& settings,
                                                         std::string& reason)
{
    // Owns everything made below, so each early return releases it through the destructor.
    auto made = std::make_unique<VideoFileEncoder>();
    VideoFileEncoder& e = *made;
    e.settings = settings;
    // The colour planes of YUV 4:2:0 hold one sample for each 2 x 2 pixels, hence the even sizes.
    // Zero sound channels is allowed and means no sound stream.
    if (settings.width <= 0 || settings.height <= 0 || settings.width % 2 != 0 || settings.height % 2 != 0 ||
        settings.framesPerSecond <= 0 || settings.soundChannels < 0 || settings.soundChannels > 2)
    {
        reason = "a video needs an even width and height, a frame rate and at most two sound channels";
        return nullptr;
    }
    // The format is named outright, so the path's extension does not choose it.
    int result = avformat_alloc_output_context2(&e.format, nullptr, "webm", path.string().c_str());
    if (result < 0)
    {
        e.Fail(reason, "the file cannot be made", result);
        return nullptr;
    }
    e.pictureCodec = OpenEncoder("libvpx-vp9", e.format, reason);
    if (e.pictureCodec == nullptr)
    {
        return nullptr;
    }
    AVCodecContext& pictures = *e.pictureCodec;
    pictures.width = settings.width;
    pictures.height = settings.height;
    pictures.pix_fmt = AV_PIX_FMT_YUV420P;
    // One tick is one picture, which lets AddPicture use its plain count as the timestamp.
    pictures.time_base = {1, settings.framesPerSecond};
    pictures.framerate = {settings.framesPerSecond, 1};
    // At most two seconds between key frames: 60 pictures at 30 fps.
    pictures.gop_size = settings.framesPerSecond * 2;
    // The VP9 encoder treats `crf` as constant quality only when the bit rate is 0; otherwise the
    // rate acts as a limit.
    pictures.bit_rate = 0;
    // Constant quality, encoded as fast as libvpx goes: the clips are flat shapes and colours.
    av_opt_set(pictures.priv_data, "deadline", "realtime", 0);
    av_opt_set_int(pictures.priv_data, "cpu-used", 8, 0);
    av_opt_set_int(pictures.priv_data, "crf", 10, 0);
    av_opt_set_int(pictures.priv_data, "row-mt", 1, 0);
    result = avcodec_open2(&pictures, pictures.codec, nullptr);
    if (result < 0)
    {
        e.Fail(reason, "the picture encoder cannot be opened", result);
        return nullptr;
    }
    e.pictureStream = avformat_new_stream(e.format, nullptr);
    // Copied after the encoder is opened, because opening it produces the setup data that goes
    // into the header.
    if (e.pictureStream == nullptr ||
        avcodec_parameters_from_context(e.pictureStream->codecpar, &pictures) < 0)
    {
        reason = "the picture stream cannot be made";
        return nullptr;
    }
    e.pictureStream->time_base = pictures.time_base;

    if (settings.soundChannels > 0)
    {
        e.soundCodec = OpenEncoder("libvorbis", e.format, reason);
        if (e.soundCodec == nullptr)
        {
            return nullptr;
        }
        AVCodecContext& sound = *e.soundCodec;
        // Planar floats, the layout EncodeSound writes into the sound frame.
        sound.sample_fmt = AV_SAMPLE_FMT_FLTP;
        sound.sample_rate = settings.sampleRate;
        av_channel_layout_default(&sound.ch_layout, settings.soundChannels);
        sound.time_base = {1, settings.sampleRate};
        // The quality flag makes the encoder follow this value rather than a bit rate.
        // FF_QP2LAMBDA is FFmpeg's scale factor, so the Vorbis quality is 6.
        sound.global_quality = 6 * FF_QP2LAMBDA;
        sound.flags |= AV_CODEC_FLAG_QSCALE;
        result = avcodec_open2(&sound, sound.codec, nullptr);
        if (result < 0)
        {
            e.Fail(reason, "the sound encoder cannot be opened", result);
            return nullptr;
        }
        e.soundStream = avformat_new_stream(e.format, nullptr);
        if (e.soundStream == nullptr || avcodec_parameters_from_context(e.soundStream->codecpar, &sound) < 0)
        {
            reason = "the sound stream cannot be made";
            return nullptr;
        }
        e.soundStream->time_base = sound.time_base;
        e.sound = av_frame_alloc();
        if (e.sound == nullptr)
        {
            reason = "the sound cannot be held";
            return nullptr;
        }
        e.sound->format = AV_SAMPLE_FMT_FLTP;
        e.sound->sample_rate = settings.sampleRate;
        av_channel_layout_copy(&e.sound->ch_layout, &sound.ch_layout);
        // Must match `block` in EncodeSound, which writes that many samples to each plane; a
        // smaller buffer would be overrun.
        e.sound->nb_samples = sound.frame_size > 0 ? sound.frame_size : 1024;
        if (av_frame_get_buffer(e.sound, 0) < 0)
        {
            reason = "the sound cannot be held";
            return nullptr;
        }
    }

    e.picture = av_frame_alloc();
    e.packet = av_packet_alloc();
    if (e.picture == nullptr || e.packet == nullptr)
    {
        reason = "the pictures cannot be held";
        return nullptr;
    }
    e.picture->format = AV_PIX_FMT_YUV420P;
    e.picture->width = settings.width;
    e.picture->height = settings.height;
    if (av_frame_get_buffer(e.picture, 0) < 0)
    {
        reason = "the pictures cannot be held";
        return nullptr;
    }
    e.source = av_frame_alloc();
    if (e.source == nullptr)
    {
        reason = "the pictures cannot be held";
        return nullptr;
    }
    e.source->format = AV_PIX_FMT_RGBA;
    e.source->width = settings.width;
    e.source->height = settings.height;
    if (av_frame_get_buffer(e.source, 0) < 0)
    {
        reason = "the pictures cannot be held";
        return nullptr;
    }
    // Both sizes are equal, so this only converts RGBA to the encoder's YUV format.
    e.scaler = sws_getContext(settings.width, settings.height, AV_PIX_FMT_RGBA, settings.width,
                              settings.height, AV_PIX_FMT_YUV420P, SWS_BILINEAR, nullptr, nullptr, nullptr);
    if (e.scaler == nullptr)
    {
        reason = "the pictures cannot be converted";
        return nullptr;
    }
    // Opened only after the encoders and frames are ready, so an earlier failure neither creates a
    // file nor empties an existing one.
    result = avio_open(&e.format->pb, path.string().c_str(), AVIO_FLAG_WRITE);
    if (result < 0)
    {
        e.Fail(reason, "the file '" + path.string() + "' cannot be opened", result);
        return nullptr;
    }
    // Both streams must exist by now. This call may change their time bases, so Drain reads them
    // afresh for each packet.
    result = avformat_write_header(e.format, nullptr);
    if (result < 0)
    {
        e.Fail(reason, "the file's header cannot be written", result);
        return nullptr;
    }
    e.headerWritten = true;
    return std::unique_ptr<VideoFileWriter>(new VideoFileWriter(std::move(made)));
}

bool VideoFileWriter::AddSound(std::span<const float> samples, std::string& reason)
{
    if (encoder->soundCodec == nullptr)
    {
        reason = "the video was made without sound";
        return false;
    }
    // Nothing is encoded yet; the samples wait for the next AddPicture or for Finish.
    encoder->pendingSound.insert(encoder->pendingSound.end(), samples.begin(), samples.end());
    return true;
}

bool VideoFileWriter::AddPicture(std::span<const std::uint8_t> pixels, std::string& reason)
{
    VideoFileEncoder& e = *encoder;
    const int stride = e.settings.width * 4;
    // Four bytes a pixel without row padding: 640 x 360 needs exactly 921600 bytes.
    if (pixels.size() != static_cast<std::size_t>(stride) * static_cast<std::size_t>(e.settings.height))
    {
        reason = "a picture has the wrong size";
        return false;
    }
    // Adding 1 gives the time at which this picture ends, so the sound heard during it goes to the
    // muxer first.
    if (!e.EncodeSound(static_cast<double>(e.picturesWritten + 1) / e.settings.framesPerSecond, reason))
    {
        return false;
    }
    // The encoder may still be holding the previous picture's buffer, which must not be
    // overwritten.
    if (av_frame_make_writable(e.picture) < 0)
    {
        reason = "the pictures cannot be held";
        return false;
    }
    // The pixels come bottom row first: read them from the last row up.
    const std::uint8_t* rows[4] = {pixels.data() +
                                       static_cast<std::ptrdiff_t>(e.settings.height - 1) * stride,
                                   nullptr, nullptr, nullptr};
    const int strides[4] = {-stride, 0, 0, 0};
    sws_scale(e.scaler, rows, strides, 0, e.settings.height, e.picture->data, e.picture->linesize);
    e.picture->pts = e.picturesWritten++;
    return e.Drain(e.pictureCodec, e.pictureStream, e.picture, reason);
}

bool VideoFileWriter::Finish(std::string& reason)
{
    VideoFileEncoder& e = *encoder;
    if (e.finished)
    {
        return true;
    }
    // The rest of the sound goes in before the null frames, since an encoder accepts no more input
    // once it is being emptied. If a step fails, `finished` stays false and the destructor writes
    // the trailer.
    if (!e.EncodeSound(-1.0, reason) || !e.Drain(e.pictureCodec, e.pictureStream, nullptr, reason) ||
        (e.soundCodec != nullptr && !e.Drain(e.soundCodec, e.soundStream, nullptr, reason)))
    {
        return false;
    }
    // Set before the trailer is written, so the destructor does not write a second one even if
    // this one fails.
    e.finished = true;
    const int result = av_write_trailer(e.format);
    if (result < 0)
    {
        return e.Fail(reason, "the file cannot be closed", result);
    }
    return true;
}

} // namespace Korvale::Engine
