#pragma once

// Decodes one video's pictures on a thread of its own, ahead of the player, into a small ring of
// picture buffers made when it opens; the main thread takes the pictures in order and hands the
// buffers back, and never waits for a picture. Rewinding discards what is queued and starts again at
// the first picture.

#include <array>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace Korvale::Engine
{

class Video;
class VideoInput;
struct VideoDecoderCodec;

class VideoDecoder
{
public:
    static constexpr int RING_SIZE = 3;

    struct Picture
    {
        std::int64_t frame = 0;
        // Seconds from the first picture.
        double time = 0.0;
        std::vector<std::uint8_t> pixels;
    };

    // Scales the pictures to `width` x `height` RGBA, or makes no pixels when both are 0. Throws
    // std::runtime_error with the reason when the pictures cannot be decoded.
    VideoDecoder(std::shared_ptr<const Video> video, int width, int height);
    ~VideoDecoder();
    VideoDecoder(const VideoDecoder&) = delete;
    VideoDecoder& operator=(const VideoDecoder&) = delete;

    // The decoded picture `skip` after the oldest not yet taken, or none. The decoder leaves it alone
    // until it is popped.
    Picture* Front(int skip);
    void Pop();
    // Every picture up to the end has been taken.
    bool Finished();
    void Rewind();
    // Blocks until the ring is full or the pictures have ended: for runs whose time does not follow
    // the wall clock.
    void WaitUntilAhead();

private:
    void Run();
    // Decodes the next picture into `target`; false at the end.
    bool DecodeNext(Picture& target);
    void Restart();

    std::shared_ptr<const Video> video;
    std::unique_ptr<VideoInput> input;
    std::unique_ptr<VideoDecoderCodec> codec;
    int width;
    int height;
    std::int64_t decoded = 0;
    std::int64_t firstTime = 0;

    // Guards everything below; held only to change the ring's state, never while decoding.
    std::mutex lock;
    std::condition_variable changed;
    std::array<Picture, RING_SIZE> ring;
    int readAt = 0;
    int queued = 0;
    bool ended = false;
    // Counts rewinds, so a picture decoded before one is dropped.
    std::uint64_t generation = 0;
    std::uint64_t decoderGeneration = 0;
    bool stopping = false;
    std::thread worker;
};

} // namespace Korvale::Engine
