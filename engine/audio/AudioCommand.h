#pragma once

// One change the main thread asks of the mixer. Plain data, copied through the mixer's lock-free
// queue; the clip it names is kept alive by the main thread until the mixer has moved past it.

#include <cstdint>

namespace Korvale::Engine
{

class AudioClip;

struct AudioCommand
{
    enum class Type : std::uint8_t
    {
        SetClip,
        Play,
        PlayScheduled,
        Stop,
        SetPosition,
        SetGains,
        SetLoop,
        Release,
        PlayOnce,
        SetGlobalVolume,
        SetPaused,
    };

    Type type = Type::Stop;
    bool flag = false;
    // The source; for PlayOnce the one-shot voice.
    std::uint16_t slot = 0;
    // PlayOnce: the source whose volume and pan the one-shot follows.
    std::uint16_t sourceSlot = 0;
    // PlayOnce: tells this one-shot apart from earlier ones on the same voice.
    std::uint32_t generation = 0;
    const AudioClip* clip = nullptr;
    // PlayScheduled: the clock frame to start at; SetPosition: the frame within the clip.
    std::int64_t frame = 0;
    // SetGains: the two channel gains; PlayOnce: `left` scales the source's gains; SetGlobalVolume:
    // `left` is the volume.
    float left = 0.0F;
    float right = 0.0F;
};

} // namespace Korvale::Engine
