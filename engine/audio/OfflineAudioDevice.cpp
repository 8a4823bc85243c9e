/*
 * Calls the mixer directly on the caller's thread and keeps the result in one reusable block. A
 * paced Update compares the frames due since Start with those already pulled and makes up the
 * difference, ending in Render when the output is mixed. Start has to come first: without a mixer
 * Update does nothing and Render throws.
 */
#include "engine/audio/OfflineAudioDevice.h"

#include "engine/audio/AudioFileWriter.h"
#include "engine/audio/AudioMixer.h"
#include "engine/core/FrameClock.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace Korvale::Engine
{

OfflineAudioDevice::OfflineAudioDevice(int rate, ITimeSource* pacingSource, Output deviceOutput)
    : sampleRate(rate)
    , pacing(pacingSource)
    , output(deviceOutput)
    , block(static_cast<std::size_t>(PACED_BLOCK_FRAMES) * AudioMixer::CHANNELS)
{
    if (sampleRate <= 0)
    {
        throw std::invalid_argument("The offline audio device's sample rate must be positive.");
    }
}

// Restarts the pacing from now, but the rendered count and the recording carry on.
void OfflineAudioDevice::Start(AudioMixer& target)
{
    mixer = &target;
    if (pacing != nullptr)
    {
        pacingStart = pacing->Now();
        pacedFrames = 0;
    }
}

void OfflineAudioDevice::Stop()
{
    mixer = nullptr;
}

void OfflineAudioDevice::Update()
{
    if (pacing == nullptr || mixer == nullptr)
    {
        return;
    }
    // Counted from the start rather than from the last Update, so rounding errors do not add up.
    // At 48000 Hz, 0.05 s makes 2400 frames due, pulled as 1024, 1024 and 352.
    const auto due = static_cast<std::int64_t>(std::llround((pacing->Now() - pacingStart) * sampleRate));
    while (pacedFrames < due)
    {
        const auto frames = static_cast<int>(std::min<std::int64_t>(due - pacedFrames, PACED_BLOCK_FRAMES));
        Pull(frames);
        pacedFrames += frames;
    }
}

void OfflineAudioDevice::SetRecording(bool record)
{
    if (record && output == Output::Unheard)
    {
        throw std::logic_error("An unheard audio device mixes nothing to record.");
    }
    recording = record;
}

void OfflineAudioDevice::Pull(int frames)
{
    // Skips Render, which would also fill the block with zeros that nobody reads here.
    if (output == Output::Unheard)
    {
        mixer->Advance(frames);
        rendered += frames;
    }
    else
    {
        Render(frames);
    }
}

std::span<const float> OfflineAudioDevice::Render(int frames)
{
    if (mixer == nullptr)
    {
        throw std::logic_error("The offline audio device mixes only once it is started.");
    }
    if (frames < 0)
    {
        throw std::invalid_argument("Cannot mix a negative number of frames.");
    }
    const auto samples = static_cast<std::size_t>(frames) * AudioMixer::CHANNELS;
    // The block only grows, and growing can move it, which invalidates a span returned earlier.
    if (block.size() < samples)
    {
        block.resize(samples);
    }
    if (output == Output::Unheard)
    {
        mixer->Advance(frames);
        std::fill(block.begin(), block.begin() + static_cast<std::ptrdiff_t>(samples), 0.0F);
    }
    else
    {
        mixer->Render(block.data(), frames);
    }
    rendered += frames;
    if (recording)
    {
        // Only this call's samples are kept, as the block may be longer than what was asked for.
        recorded.insert(recorded.end(), block.begin(), block.begin() + static_cast<std::ptrdiff_t>(samples));
    }
    return {block.data(), samples};
}

bool OfflineAudioDevice::WriteRecording(const std::filesystem::path& path, std::string* reason) const
{
    return AudioFileWriter::Write(path, recorded, AudioMixer::CHANNELS, sampleRate, AudioFileFormat::Wav,
                                  reason);
}

} // namespace Korvale::Engine
