#pragma once

// A sound player on a scene object: one clip with volume, stereo pan, an optional loop, a playback
// position, play, stop, a start at an audio-clock time, and one-shots that play over each other.
// Main thread only. What it reports is what the mixer had published at the audio system's last
// Update, or what the source was told to do when the mixer had not caught up with that yet.

#include "engine/audio/AudioMixer.h"
#include "engine/scene/Component.h"

#include <cstdint>
#include <memory>

namespace Korvale::Engine
{

class AudioClip;
class AudioSystem;

class AudioSource final : public Component
{
public:
    explicit AudioSource(AudioSystem& audio);
    ~AudioSource() override;

    // Stops the source; the clip must be at the mixer's sample rate. None empties the source.
    void SetClip(std::shared_ptr<const AudioClip> clip);
    const std::shared_ptr<const AudioClip>& Clip() const { return clip; }

    // 0 … 1.
    void SetVolume(float volume);
    float Volume() const { return volume; }
    // −1 (left only) … 0 (both sides as they are) … 1 (right only); the side turned away fades out
    // along a quarter cosine, so half-way it is at about −3 dB.
    void SetPan(float pan);
    float Pan() const { return pan; }
    // A looping source starts again at the clip's start when it reaches the end.
    void SetLoop(bool loop);
    bool Loop() const { return loop; }

    // Seconds into the clip: where it plays, or where the next Play starts. 0 after Stop and after the
    // clip has played to its end.
    double Position() const;
    std::int64_t PositionFrames() const;
    // Clamped to the clip; while playing the source jumps there.
    void SetPosition(double seconds);

    // True while playing, while waiting for a scheduled start, and while the output is paused.
    bool IsPlaying() const;
    bool IsScheduled() const;

    // Plays from the position now; a source already playing goes on, a scheduled one starts at once.
    void Play();
    // Plays from the position when the audio clock reaches `audioClockTime` (seconds), at the nearest
    // frame; a time already past starts with the next mixed block.
    void PlayScheduled(double audioClockTime);
    // Stops the clip and this source's one-shots, which fade out over the mixer's fade rather than
    // cut off; the position returns to 0 at once.
    void Stop();
    // Plays `clip` once over whatever the source plays, at the source's volume and pan times `scale`.
    // One-shots do not cut each other; when too many sound at once the oldest gives way.
    void PlayOnce(std::shared_ptr<const AudioClip> clip, float scale = 1.0F);

private:
    SourceSnapshot Current() const;
    void Send(const AudioCommand& command, SourceSnapshot expected);
    void SendGains(SourceSnapshot after);
    void CheckRate(const AudioClip& candidate) const;

    AudioSystem& audio;
    int slot;
    std::shared_ptr<const AudioClip> clip;
    float volume = 1.0F;
    float pan = 0.0F;
    bool loop = false;
    // The last command sent for this source, and the state it leads to.
    std::uint64_t lastCommand = 0;
    SourceSnapshot expected;
};

} // namespace Korvale::Engine
