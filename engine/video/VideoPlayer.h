#pragma once

// Plays a video on a scene object: its pictures onto a surface (a texture that an image shows, or
// nothing in headless runs) and its sound track on an audio source, in a loop or once, with play,
// pause, stop and restart. The picture follows the audio clock: each frame the owner's update shows
// the latest decoded picture whose time has come, and a picture the decoder has not finished yet
// leaves the one before it on screen. Main thread only; the decoding runs on a thread of its own.

#include "engine/scene/Component.h"
#include "engine/videomodule/IVideoPlayer.h"

#include <cstdint>
#include <memory>

namespace Korvale::Engine
{

class AudioSource;
class AudioSystem;
class IVideoSurface;
class Video;
class VideoDecoder;

class VideoPlayer final : public Component, public IVideoPlayer
{
public:
    explicit VideoPlayer(AudioSystem& audio);
    ~VideoPlayer() override;

    // Stops what played and opens `video` for `surface`, which must outlive the player or the next
    // Open; nothing plays until Play. Throws std::runtime_error with the reason when its pictures
    // cannot be decoded. Closing lets go of the video and stops its decoder.
    void Open(std::shared_ptr<const Video> video, IVideoSurface& surface) override;
    void Close() override;
    const std::shared_ptr<const Video>& Opened() const { return video; }

    // The sound track plays there from the next Play on; none plays the pictures alone. The source
    // must outlive the player, or be taken away first.
    void SetAudioOutput(AudioSource* source) override;
    // A looping video starts again at its first picture when it ends; one that does not pauses on
    // its last picture.
    void SetLooping(bool value) override { looping = value; }
    bool Looping() const { return looping; }

    // Plays from where it was paused, or from the start when stopped or paused at the end.
    void Play() override;
    void Pause() override;
    // Back to the start, showing nothing new until the next Play.
    void Stop() override;
    void Restart();

    bool IsPlaying() const override { return state == State::Playing; }
    bool IsPaused() const override { return state == State::Paused; }
    // The picture shown last, counted from 0, or −1 when none has been since the start.
    std::int64_t Frame() const override { return frame; }
    std::int64_t FrameCount() const override;
    // Seconds into the video on the audio clock.
    double Time() const;

    // Once per frame, after the audio system's update.
    void PerformUpdate() override;
    // Blocks until the decoder is ahead of the picture or at its end: for runs whose time does not
    // follow the wall clock, so what they show never depends on how fast the machine decodes.
    void WaitForDecoder() override;

private:
    enum class State
    {
        Stopped,
        Playing,
        Paused,
    };

    void StartFrom(double seconds);
    void Rewind();
    void StopSound();

    AudioSystem& audio;
    std::shared_ptr<const Video> video;
    std::unique_ptr<VideoDecoder> decoder;
    IVideoSurface* surface = nullptr;
    AudioSource* soundOutput = nullptr;
    bool looping = true;
    State state = State::Stopped;
    // The audio clock's time of the video's start, while playing.
    double startedAt = 0.0;
    double pausedAt = 0.0;
    std::int64_t frame = -1;
};

} // namespace Korvale::Engine
