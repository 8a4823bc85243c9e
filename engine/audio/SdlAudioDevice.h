#pragma once

// The sound card through SDL2: 48 kHz stereo float with a small buffer, mixed on SDL's audio thread.
// Open says why when there is no device to open (no sound card, no sound server), so the game can go
// on without one.

#include "engine/audio/AudioDevice.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>

namespace Korvale::Engine
{

class ILogSink;

class SdlAudioDevice final : public IAudioDevice
{
public:
    static constexpr int SAMPLE_RATE = 48000;
    static constexpr int DEFAULT_BUFFER_FRAMES = 256;

    // None, with the reason logged, when no device can be opened.
    static std::unique_ptr<SdlAudioDevice> Open(ILogSink& log, int bufferFrames = DEFAULT_BUFFER_FRAMES);
    ~SdlAudioDevice() override;
    SdlAudioDevice(const SdlAudioDevice&) = delete;
    SdlAudioDevice& operator=(const SdlAudioDevice&) = delete;

    std::string_view Name() const override { return name; }
    int SampleRate() const override { return SAMPLE_RATE; }
    double OutputLatency() const override;
    bool HasOwnThread() const override { return true; }
    void Start(AudioMixer& mixer) override;
    void Stop() override;
    void Update() override {}
    bool IsLost() const override;

    int BufferFrames() const { return bufferFrames; }

private:
    SdlAudioDevice() = default;
    static void Mix(void* user, std::uint8_t* stream, int length);

    std::uint32_t deviceId = 0;
    int bufferFrames = 0;
    std::string name;
    std::atomic<AudioMixer*> mixer{nullptr};
};

} // namespace Korvale::Engine
