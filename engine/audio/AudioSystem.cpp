/*
 * Steers the mixer through numbered commands, because the device may be mixing on another thread.
 * A clip that a command displaces stays in `retained` until the mixer's settled count reaches that
 * command's number. Update latches the mixer's published state, and clock and source queries
 * answer from that copy until the next Update. A device that fails is replaced by an offline one
 * on the same mixer.
 */
#include "engine/audio/AudioSystem.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioDevice.h"
#include "engine/audio/OfflineAudioDevice.h"
#include "engine/core/FrameClock.h"
#include "engine/core/LogSink.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <stdexcept>
#include <string>
#include <thread>

namespace Korvale::Engine
{

AudioSystem::AudioSystem(std::unique_ptr<IAudioDevice> chosen, ITimeSource& realTimeSource, ILogSink& logSink)
    : log(logSink)
    , realTime(realTimeSource)
    , device(std::move(chosen))
{
    if (!device)
    {
        log.Write(LogLevel::Info, "There is no audio device: the audio clock follows real time.");
        device = std::make_unique<OfflineAudioDevice>(OfflineAudioDevice::DEFAULT_SAMPLE_RATE, &realTime);
    }
    // The mixer takes its rate from the device, so the device has to be settled first.
    mixer = std::make_unique<AudioMixer>(device->SampleRate());
    retained.reserve(256);
    freeSlots.reserve(AudioMixer::MAX_SOURCES);
    // Filled from the highest slot down, so that taking from the back hands out slot 0 first.
    for (int slot = AudioMixer::MAX_SOURCES - 1; slot >= 0; --slot)
    {
        freeSlots.push_back(slot);
    }
    // Comes last: from here on a device with its own thread may call the mixer.
    device->Start(*mixer);
}

AudioSystem::~AudioSystem()
{
    // Stopped explicitly because `retained` and `oneShots` are declared after the device and so
    // are destroyed before it; their clips would otherwise be freed while the device could still
    // be mixing them.
    device->Stop();
    device.reset();
}

double AudioSystem::ClockTime() const
{
    return static_cast<double>(ClockFrames()) / SampleRate();
}

std::int64_t AudioSystem::FrameAt(double time) const
{
    // Rounding an infinity or NaN to an integer has no defined result, so these are refused. At
    // 48000 Hz, 1.5 s gives frame 72000.
    if (!std::isfinite(time))
    {
        throw std::invalid_argument("An audio-clock time must be a finite number of seconds.");
    }
    return std::llround(time * SampleRate());
}

double AudioSystem::OutputLatency() const
{
    return device->OutputLatency();
}

void AudioSystem::SetGlobalVolume(float volume)
{
    // Written so that NaN fails the comparison and becomes 0, like a negative volume.
    const float clamped = volume >= 0.0F ? std::min(volume, 1.0F) : 0.0F;
    if (clamped == globalVolume)
    {
        return;
    }
    globalVolume = clamped;
    AudioCommand command;
    command.type = AudioCommand::Type::SetGlobalVolume;
    command.left = clamped;
    Send(command);
}

void AudioSystem::SetPaused(bool pause)
{
    if (pause == paused)
    {
        return;
    }
    paused = pause;
    AudioCommand command;
    command.type = AudioCommand::Type::SetPaused;
    command.flag = pause;
    Send(command);
}

void AudioSystem::GetSpectrum(int channel, std::span<float> bins, FftWindow window)
{
    spectrum.Analyze(*mixer, channel, bins, window);
}

void AudioSystem::Update()
{
    // An offline device mixes inside this call, so it must precede ReadState for the new frames to
    // show in this frame's clock and positions.
    device->Update();
    if (device->IsLost())
    {
        UseRealTimeClock("The audio device '" + std::string(device->Name()) + "' stopped");
    }
    mixer->ReadState(latched);
    DropUnusedClips();
}

int AudioSystem::AcquireSourceSlot()
{
    if (freeSlots.empty())
    {
        throw std::length_error("All " + std::to_string(AudioMixer::MAX_SOURCES) +
                                " audio sources are in use.");
    }
    const int slot = freeSlots.back();
    freeSlots.pop_back();
    return slot;
}

// The slot is free again at once, without waiting for the mixer: whatever its next owner sends is
// posted after this Release.
void AudioSystem::ReleaseSourceSlot(int slot, std::shared_ptr<const AudioClip> clip)
{
    AudioCommand command;
    command.type = AudioCommand::Type::Release;
    command.slot = static_cast<std::uint16_t>(slot);
    const std::uint64_t number = Send(command);
    RetainUntilApplied(std::move(clip), number);
    freeSlots.push_back(slot);
}

// Posts at once when the queue has room. When it is full, a device with its own thread gets up to
// FULL_QUEUE_PATIENCE seconds to drain it, tried about every millisecond, and is then given up for
// the offline device. The caller can therefore block for about a quarter of a second.
std::uint64_t AudioSystem::Send(const AudioCommand& command)
{
    if (!mixer->Post(command))
    {
        if (device->HasOwnThread())
        {
            const auto giveUpAt =
                std::chrono::steady_clock::now() + std::chrono::duration<double>(FULL_QUEUE_PATIENCE);
            while (!mixer->Post(command))
            {
                if (std::chrono::steady_clock::now() >= giveUpAt)
                {
                    UseRealTimeClock("The audio device '" + std::string(device->Name()) +
                                     "' stopped taking audio");
                    // The command is still unposted here; the replacement device has no thread of
                    // its own, so the block below posts it.
                    break;
                }
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
        }
        // The device mixes on this thread (or has been replaced by one that does), so the queue can be
        // emptied here without mixing.
        if (!device->HasOwnThread())
        {
            mixer->ApplyPendingCommands();
            mixer->Post(command);
        }
    }
    // Numbers start at 1, which leaves 0 to mean that nothing was sent: HasApplied(0) is true from
    // the start.
    return ++sent;
}

void AudioSystem::RetainUntilApplied(std::shared_ptr<const AudioClip> clip, std::uint64_t command)
{
    if (clip)
    {
        retained.push_back({std::move(clip), command});
    }
}

// Takes the first voice that is empty or has finished, else the one started longest ago: with
// start orders 7, 5 and 9 the second gives way.
void AudioSystem::PlayOnce(int sourceSlot, std::shared_ptr<const AudioClip> clip, float scale)
{
    std::size_t chosen = 0;
    bool found = false;
    for (std::size_t voice = 0; voice < oneShots.size() && !found; ++voice)
    {
        if (!oneShots[voice].clip ||
            mixer->OneShotFinished(static_cast<int>(voice), oneShots[voice].generation))
        {
            chosen = voice;
            found = true;
        }
    }
    // With every voice busy the oldest sound gives way.
    if (!found)
    {
        chosen = static_cast<std::size_t>(std::min_element(oneShots.begin(), oneShots.end(),
                                                           [](const auto& a, const auto& b)
                                                           { return a.startOrder < b.startOrder; }) -
                                          oneShots.begin());
    }
    OneShotVoice& voice = oneShots[chosen];
    // Generation 0 is what an unused voice carries, so the counter skips it when it wraps:
    // 4294967295 is followed by 1.
    if (++lastGeneration == 0)
    {
        ++lastGeneration;
    }
    AudioCommand command;
    command.type = AudioCommand::Type::PlayOnce;
    // For this command the slot is the one-shot voice; the source goes in sourceSlot.
    command.slot = static_cast<std::uint16_t>(chosen);
    command.sourceSlot = static_cast<std::uint16_t>(sourceSlot);
    command.generation = lastGeneration;
    // The command carries a bare pointer, so the voice's shared pointer is what keeps the clip
    // alive while it plays.
    command.clip = clip.get();
    command.left = scale;
    const std::uint64_t number = Send(command);
    // The voice's previous clip may still be sounding, so it is moved to `retained` under the
    // number of the command that replaces it, before the new clip takes its place.
    RetainUntilApplied(std::move(voice.clip), number);
    voice.clip = std::move(clip);
    voice.generation = lastGeneration;
    voice.startOrder = ++oneShotsStarted;
}

void AudioSystem::UseRealTimeClock(std::string_view why)
{
    // The old device must have let go of the mixer before another one drives it.
    device->Stop();
    log.Write(LogLevel::Warning,
              std::string(why) + "; the game goes on without sound, its audio clock following real time.");
    // Uses the mixer's rate, not the offline default, since the mixer and its clips stay as they
    // are.
    device = std::make_unique<OfflineAudioDevice>(mixer->SampleRate(), &realTime);
    device->Start(*mixer);
}

void AudioSystem::DropUnusedClips()
{
    // Not only applied: a clip let go of while it sounded is read by its fade-out a little longer.
    const std::uint64_t settled = mixer->SettledCommands();
    // With 40 settled, entries for commands 38 and 40 go and one for 41 stays.
    std::erase_if(retained, [settled](const RetainedClip& entry) { return entry.command <= settled; });
    for (std::size_t voice = 0; voice < oneShots.size(); ++voice)
    {
        if (oneShots[voice].clip &&
            mixer->OneShotFinished(static_cast<int>(voice), oneShots[voice].generation))
        {
            // Without this a finished one-shot would hold its clip until the voice was used again.
            oneShots[voice].clip.reset();
        }
    }
}

} // namespace Korvale::Engine
