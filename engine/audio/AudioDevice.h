#pragma once

// Where the mixed audio goes: a sound card through SDL, or an offline device that mixes on demand.
// A device pulls from the mixer; while it runs it is the mixer's only consumer.

#include <string_view>

namespace Korvale::Engine
{

class AudioMixer;

class IAudioDevice
{
public:
    virtual ~IAudioDevice() = default;
    virtual std::string_view Name() const = 0;
    virtual int SampleRate() const = 0;
    // Seconds from a frame being mixed to it being heard, as far as the device can tell.
    virtual double OutputLatency() const = 0;
    // Mixes on a thread of its own; otherwise the device mixes on the thread that calls it.
    virtual bool HasOwnThread() const = 0;
    // Begins pulling from the mixer.
    virtual void Start(AudioMixer& mixer) = 0;
    // Once it returns the device no longer calls the mixer.
    virtual void Stop() = 0;
    // Main thread, once per frame.
    virtual void Update() = 0;
    // The device stopped on its own (unplugged, its sound server went away).
    virtual bool IsLost() const = 0;
    // Someone hears or keeps what is mixed. A device nobody hears only moves the audio clock on, so
    // its clips need their lengths and no samples.
    virtual bool IsHeard() const { return true; }
};

} // namespace Korvale::Engine
