#pragma once

// The audio module as the game sees it: the mixer with its device, the audio clock, the global volume
// and pause, and the spectrum of the output. Sources (AudioSource) are made against it. Main thread
// only; the mixer itself runs wherever the device pulls it.
//
// When there is no device, or the device stops, the game goes on: the clock then follows real time
// on an offline device, and the change is logged.

#include "engine/audio/AudioCommand.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSpectrum.h"

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <string_view>
#include <vector>

namespace Korvale::Engine
{

class AudioClip;
class IAudioDevice;
class ILogSink;
class ITimeSource;

class AudioSystem
{
public:
    // `device` may be none; `realTime` paces the clock whenever there is no device to do it.
    AudioSystem(std::unique_ptr<IAudioDevice> device, ITimeSource& realTime, ILogSink& log);
    ~AudioSystem();
    AudioSystem(const AudioSystem&) = delete;
    AudioSystem& operator=(const AudioSystem&) = delete;

    int SampleRate() const { return mixer->SampleRate(); }
    // Frames mixed while the output was not paused: the audio clock, as of the last Update. Source
    // positions are read at the same moment, so the two always agree.
    std::int64_t ClockFrames() const { return latched.clockFrames; }
    // The audio clock in seconds.
    double ClockTime() const;
    // The clock frame nearest an audio-clock time: where a start scheduled for it begins.
    std::int64_t FrameAt(double time) const;
    double OutputLatency() const;
    IAudioDevice& Device() { return *device; }

    // 0 … 1, applied to everything mixed.
    void SetGlobalVolume(float volume);
    float GlobalVolume() const { return globalVolume; }
    // While paused the output is silent and the clock, every source and every scheduled start stand
    // still. Sources can still be started and scheduled: there is no need to lift the pause for that.
    void SetPaused(bool pause);
    bool IsPaused() const { return paused; }

    // The magnitude spectrum of the latest output of a channel (0 left, 1 right); see AudioSpectrum.
    void GetSpectrum(int channel, std::span<float> bins, FftWindow window);

    // Once per frame, before anything reads the audio: lets an offline device mix, takes in what the
    // mixer has published, notices a lost device, and lets go of clips the mixer no longer reads.
    void Update();

private:
    friend class AudioSource;

    static constexpr double FULL_QUEUE_PATIENCE = 0.25;

    int AcquireSourceSlot();
    void ReleaseSourceSlot(int slot, std::shared_ptr<const AudioClip> clip);
    // Returns the command's number; the mixer has applied it once HasApplied says so.
    std::uint64_t Send(const AudioCommand& command);
    // As of the last Update.
    bool HasApplied(std::uint64_t command) const { return latched.processedCommands >= command; }
    SourceSnapshot Snapshot(int slot) const { return latched.sources[static_cast<std::size_t>(slot)]; }
    // Keeps a clip the mixer may still read until it has applied `command`.
    void RetainUntilApplied(std::shared_ptr<const AudioClip> clip, std::uint64_t command);
    void PlayOnce(int sourceSlot, std::shared_ptr<const AudioClip> clip, float scale);
    void UseRealTimeClock(std::string_view why);
    void DropUnusedClips();

    struct RetainedClip
    {
        std::shared_ptr<const AudioClip> clip;
        std::uint64_t command;
    };
    struct OneShotVoice
    {
        std::shared_ptr<const AudioClip> clip;
        std::uint32_t generation = 0;
        std::uint64_t startOrder = 0;
    };

    ILogSink& log;
    ITimeSource& realTime;
    std::unique_ptr<AudioMixer> mixer;
    std::unique_ptr<IAudioDevice> device;
    AudioSpectrum spectrum;
    AudioMixer::State latched;
    std::uint64_t sent = 0;
    float globalVolume = 1.0F;
    bool paused = false;
    std::vector<int> freeSlots;
    std::vector<RetainedClip> retained;
    std::array<OneShotVoice, AudioMixer::MAX_ONE_SHOTS> oneShots;
    std::uint32_t lastGeneration = 0;
    std::uint64_t oneShotsStarted = 0;
};

} // namespace Korvale::Engine
