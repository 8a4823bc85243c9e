#pragma once

// What a scene asks of a video player when it reaches the player through the video module, which it
// loads at run time: the calls go through this table, so the scene's code never links the decoder.
// Main thread only.

#include <cstdint>
#include <memory>

namespace Korvale::Engine
{

class AudioSource;
class IVideoSurface;
class Video;

class IVideoPlayer
{
public:
    virtual ~IVideoPlayer() = default;

    // Stops what played and opens `video` for `surface`, which must outlive the player or the next
    // Open. Throws std::runtime_error with the reason when its pictures cannot be decoded.
    virtual void Open(std::shared_ptr<const Video> video, IVideoSurface& surface) = 0;
    virtual void Close() = 0;
    virtual void SetAudioOutput(AudioSource* source) = 0;
    virtual void SetLooping(bool value) = 0;

    virtual void Play() = 0;
    virtual void Pause() = 0;
    // Back to the start, showing nothing new until the next Play.
    virtual void Stop() = 0;

    virtual bool IsPlaying() const = 0;
    virtual bool IsPaused() const = 0;
    // The picture shown last, counted from 0, or −1 when none has been since the start.
    virtual std::int64_t Frame() const = 0;
    virtual std::int64_t FrameCount() const = 0;

    // Once per frame, after the audio system's update.
    virtual void PerformUpdate() = 0;
    // Blocks until the decoder is ahead of the picture or at its end (runs off the wall clock).
    virtual void WaitForDecoder() = 0;
};

} // namespace Korvale::Engine
