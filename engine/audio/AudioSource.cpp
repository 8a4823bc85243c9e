/*
 * Turns calls on a source into commands for the mixer, and answers questions about its state
 * without waiting for the audio thread. Setters and transport calls build a command and pass it to
 * Send, which stores the command's number together with the state it should leave behind. Current
 * picks between that expectation and the mixer's published snapshot, and the getters and later
 * commands build on its answer. One-shots go straight to the audio system and leave this state
 * alone.
 */
#include "engine/audio/AudioSource.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSystem.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <stdexcept>
#include <string>

namespace Korvale::Engine
{

AudioSource::AudioSource(AudioSystem& system)
    : audio(system)
    , slot(system.AcquireSourceSlot())
{
    // The slot may come from an earlier source; its release was sent before, so once this is applied
    // the slot is stopped and has this source's gains.
    SendGains({SourceState::Stopped, 0});
}

AudioSource::~AudioSource()
{
    // The clip is handed over with the slot, because the mixer reads samples through raw pointers
    // and may still be playing them.
    audio.ReleaseSourceSlot(slot, std::move(clip));
}

void AudioSource::CheckRate(const AudioClip& candidate) const
{
    if (candidate.SampleRate() != audio.SampleRate())
    {
        throw std::invalid_argument("The clip is at " + std::to_string(candidate.SampleRate()) +
                                    " Hz; the mixer plays clips at " + std::to_string(audio.SampleRate()) +
                                    " Hz.");
    }
}

SourceSnapshot AudioSource::Current() const
{
    // Until the last command is applied the snapshot is out of date, so calls made in a row build
    // on the expectation: at 48000 Hz, SetPosition(2.0) then Play() expects Playing at frame
    // 96000.
    return audio.HasApplied(lastCommand) ? audio.Snapshot(slot) : expected;
}

void AudioSource::Send(const AudioCommand& command, SourceSnapshot after)
{
    lastCommand = audio.Send(command);
    expected = after;
}

void AudioSource::SetClip(std::shared_ptr<const AudioClip> newClip)
{
    if (newClip)
    {
        // Checked before anything is sent, so a throw leaves the source with its old clip.
        CheckRate(*newClip);
    }
    AudioCommand command;
    command.type = AudioCommand::Type::SetClip;
    command.slot = static_cast<std::uint16_t>(slot);
    command.clip = newClip.get();
    Send(command, {SourceState::Stopped, 0});
    // Must follow Send: lastCommand is now the number of this SetClip, and the old clip has to
    // outlive the mixer's use of it.
    audio.RetainUntilApplied(std::move(clip), lastCommand);
    clip = std::move(newClip);
}

void AudioSource::SetVolume(float newVolume)
{
    // A NaN fails the comparison and becomes 0.
    volume = newVolume >= 0.0F ? std::min(newVolume, 1.0F) : 0.0F;
    SendGains(Current());
}

void AudioSource::SetPan(float newPan)
{
    pan = std::isnan(newPan) ? 0.0F : std::clamp(newPan, -1.0F, 1.0F);
    SendGains(Current());
}

void AudioSource::SendGains(SourceSnapshot after)
{
    // Only the side panned away from is lowered: volume 0.8 and pan 0.5 give about 0.57 left and
    // 0.8 right. At full pan the float cosine can land just below zero, hence the max.
    const float away = std::max(0.0F, std::cos(std::abs(pan) * std::numbers::pi_v<float> / 2.0F));
    AudioCommand command;
    command.type = AudioCommand::Type::SetGains;
    command.slot = static_cast<std::uint16_t>(slot);
    command.left = volume * (pan > 0.0F ? away : 1.0F);
    command.right = volume * (pan < 0.0F ? away : 1.0F);
    Send(command, after);
}

void AudioSource::SetLoop(bool newLoop)
{
    loop = newLoop;
    AudioCommand command;
    command.type = AudioCommand::Type::SetLoop;
    command.slot = static_cast<std::uint16_t>(slot);
    command.flag = newLoop;
    Send(command, Current());
}

double AudioSource::Position() const
{
    return static_cast<double>(PositionFrames()) / audio.SampleRate();
}

std::int64_t AudioSource::PositionFrames() const
{
    return Current().position;
}

void AudioSource::SetPosition(double seconds)
{
    if (!clip)
    {
        return;
    }
    const double frame = std::isfinite(seconds) ? std::round(seconds * audio.SampleRate()) : 0.0;
    // Clamped while still a double, since casting an out-of-range value to an integer is
    // undefined.
    const auto position =
        static_cast<std::int64_t>(std::clamp(frame, 0.0, static_cast<double>(clip->Frames())));
    AudioCommand command;
    command.type = AudioCommand::Type::SetPosition;
    command.slot = static_cast<std::uint16_t>(slot);
    command.frame = position;
    Send(command, {Current().state, position});
}

bool AudioSource::IsPlaying() const
{
    // A source waiting for its scheduled start counts as playing too.
    return Current().state != SourceState::Stopped;
}

bool AudioSource::IsScheduled() const
{
    return Current().state == SourceState::Scheduled;
}

void AudioSource::Play()
{
    if (!clip)
    {
        return;
    }
    AudioCommand command;
    command.type = AudioCommand::Type::Play;
    command.slot = static_cast<std::uint16_t>(slot);
    Send(command, {SourceState::Playing, Current().position});
}

void AudioSource::PlayScheduled(double audioClockTime)
{
    const std::int64_t start = audio.FrameAt(audioClockTime);
    if (!clip)
    {
        return;
    }
    AudioCommand command;
    command.type = AudioCommand::Type::PlayScheduled;
    command.slot = static_cast<std::uint16_t>(slot);
    command.frame = start;
    Send(command, {SourceState::Scheduled, Current().position});
}

void AudioSource::Stop()
{
    AudioCommand command;
    command.type = AudioCommand::Type::Stop;
    command.slot = static_cast<std::uint16_t>(slot);
    Send(command, {SourceState::Stopped, 0});
}

void AudioSource::PlayOnce(std::shared_ptr<const AudioClip> oneShot, float scale)
{
    if (!oneShot)
    {
        throw std::invalid_argument("A one-shot needs a clip.");
    }
    CheckRate(*oneShot);
    // A negative or NaN scale becomes 0; there is no upper limit.
    audio.PlayOnce(slot, std::move(oneShot), scale >= 0.0F ? scale : 0.0F);
}

} // namespace Korvale::Engine
