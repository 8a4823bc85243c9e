#include "common/audio/AudioHandler.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSystem.h"
#include "library/utils/ExceptionUtils.h"

namespace Korvale::Tavrine::Common::Audio
{

using Library::Utils::ExceptionUtils;

float AudioHandler::GetLogicalAudioClipLength(const Engine::AudioClip* clip, Game::Level::AudioTrackType type)
{
    const float length = GetRawAudioClipLength(clip, type);
    const bool overlaps = type == Game::Level::AudioTrackType::Back || BEAT_TRACKS_OVERLAP;
    return overlaps ? length - OVERLAP : length;
}

double AudioHandler::GetPreciseLogicalAudioClipLength(const Engine::AudioClip* clip,
                                                      Game::Level::AudioTrackType type)
{
    ExceptionUtils::AssertArgumentNotNull(clip, "clip");
    const bool overlaps = type == Game::Level::AudioTrackType::Back || BEAT_TRACKS_OVERLAP;
    return overlaps ? clip->Length() - OVERLAP : clip->Length();
}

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
