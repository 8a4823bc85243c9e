/*
 * Computes how long a music part lasts from its clip's length and track type. Each logical length
 * comes in two forms, from a clip or from a length in seconds, and the clip form ends in the
 * other. The plain versions round to float before subtracting the overlap, while the precise ones
 * stay in double throughout.
 */
#include "common/audio/AudioHandler.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSystem.h"
#include "library/utils/ExceptionUtils.h"

namespace Korvale::Tavrine::Common::Audio
{

using Library::Utils::ExceptionUtils;

namespace
{

bool Overlaps(Game::Level::AudioTrackType type)
{
    return type == Game::Level::AudioTrackType::Back || AudioHandler::BEAT_TRACKS_OVERLAP;
}

} // namespace

float AudioHandler::GetLogicalAudioClipLength(const Engine::AudioClip* clip, Game::Level::AudioTrackType type)
{
    return GetLogicalAudioClipLength(static_cast<double>(GetRawAudioClipLength(clip, type)), type);
}

float AudioHandler::GetLogicalAudioClipLength(double rawLength, Game::Level::AudioTrackType type)
{
    const auto length = static_cast<float>(rawLength);
    return Overlaps(type) ? length - OVERLAP : length;
}

double AudioHandler::GetPreciseLogicalAudioClipLength(const Engine::AudioClip* clip,
                                                      Game::Level::AudioTrackType type)
{
    ExceptionUtils::AssertArgumentNotNull(clip, "clip");
    return GetPreciseLogicalAudioClipLength(clip->Length(), type);
}

double AudioHandler::GetPreciseLogicalAudioClipLength(double rawLength, Game::Level::AudioTrackType type)
{
    return Overlaps(type) ? rawLength - OVERLAP : rawLength;
}

// The null check here also serves the logical version, which reaches the clip only through this
// call.
float AudioHandler::GetRawAudioClipLength(const Engine::AudioClip* clip, Game::Level::AudioTrackType)
{
    ExceptionUtils::AssertArgumentNotNull(clip, "clip");
    return static_cast<float>(clip->Length());
}

void AudioHandler::ResetGlobalVolume(Engine::AudioSystem& audio)
{
    audio.SetGlobalVolume(DEFAULT_GLOBAL_VOLUME);
}

} // namespace Korvale::Tavrine::Common::Audio
