#pragma once

// The clip-length rules that every player of the game's music shares, and the reset of the global
// output volume. A back track's last OVERLAP seconds sound under the start of the part that follows.

#include "game/level/AudioTrackType.h"

namespace Korvale::Engine
{
class AudioClip;
class AudioSystem;
} // namespace Korvale::Engine

namespace Korvale::Tavrine::Common::Audio
{

class AudioHandler
{
public:
    static constexpr float OVERLAP = 0.15F;
    static constexpr float DEFAULT_GLOBAL_VOLUME = 1.0F;
    // Beat tracks end where their part ends: only back tracks overlap the next part.
    static constexpr bool BEAT_TRACKS_OVERLAP = false;

    AudioHandler() = delete;

    // Seconds the part lasts on the timeline: a back clip's length less OVERLAP, a beat clip's length.
    static float GetLogicalAudioClipLength(const Engine::AudioClip* clip, Game::Level::AudioTrackType type);
    // The same from a clip's length in seconds, for a clip measured without being loaded.
    static float GetLogicalAudioClipLength(double rawLength, Game::Level::AudioTrackType type);
    // The same in double precision from the clip's exact length, for starts scheduled from it to land
    // on their sample.
    static double GetPreciseLogicalAudioClipLength(const Engine::AudioClip* clip,
                                                   Game::Level::AudioTrackType type);
    static double GetPreciseLogicalAudioClipLength(double rawLength, Game::Level::AudioTrackType type);
    static float GetRawAudioClipLength(const Engine::AudioClip* clip, Game::Level::AudioTrackType type);
    static void ResetGlobalVolume(Engine::AudioSystem& audio);
};

} // namespace Korvale::Tavrine::Common::Audio
