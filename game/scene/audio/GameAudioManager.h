#pragma once

// Every sound of a running level, as the game's parts see it: the music of the timeline's parts on
// two alternating subs scheduled on the audio clock, the progress of the current part read from its
// back track, muting of the hands' tracks with brief replays, one-shot effects, and the clips loaded
// by resource path.

#include "engine/scene/Component.h"
#include "game/level/AudioTrackType.h"
#include "game/level/IAudioClipLengths.h"
#include "game/level/PartCharacteristic.h"
#include "game/scene/audio/BriefInfo.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Korvale::Engine
{
class AudioClip;
class IAsyncOperation;
} // namespace Korvale::Engine

namespace Korvale::Tavrine::Game::Scene::Audio
{

using Level::AudioTrackType;

class GameAudioManager : public Engine::Component, public Level::IAudioClipLengths
{
public:
    virtual bool Initialized() const = 0;
    virtual void Initialize() = 0;

    // None when the path is not loaded.
    virtual std::shared_ptr<const Engine::AudioClip> GetAudioClip(std::string_view resourcePath) const = 0;

    // Reads every track's position and the audio clock once; the rest of the frame decides from these.
    virtual void Tick() = 0;

    virtual void LoadAudioClip(std::string_view resourcePath) = 0;
    // The pending load; the clip is loaded once it is done.
    virtual std::shared_ptr<const Engine::IAsyncOperation>
    LoadAudioClipAsync(std::string_view resourcePath) = 0;
    virtual bool IsLoaded(std::string_view resourcePath) const = 0;
    virtual bool IsBeingLoaded(std::string_view resourcePath) const = 0;
    virtual void UnloadClip(std::string_view resourcePath) = 0;
    // Fills clipsToLoad with the required paths not loaded and clipsToUnload with the loaded paths
    // not required. clipsToLoad views the required paths; clipsToUnload views the manager's own,
    // each valid until that clip is unloaded.
    virtual void ResolveClipsLoadUnload(const std::vector<std::string_view>& reqClips,
                                        std::vector<std::string_view>& clipsToLoad,
                                        std::vector<std::string_view>& clipsToUnload) const = 0;

    // Waiting for its start on the audio clock (as of the last tick, and what was sent since).
    virtual bool IsScheduledUnsafe(int audioSubIndex, AudioTrackType type) const = 0;
    virtual bool IsScheduledUnsafe(int audioSubIndex) const = 0;
    virtual bool IsPlaying(int audioSubIndex, AudioTrackType type) const = 0;
    virtual bool IsPlaying(int audioSubIndex) const = 0;
    // Playing and not yet past the clip's logical length.
    virtual bool IsPlayingLogical(int audioSubIndex, AudioTrackType type, float clipTime,
                                  float clipLogicalLength) const = 0;
    virtual bool IsPlayingLogical(int audioSubIndex, AudioTrackType type) const = 0;
    virtual bool IsPlayingLogical(int audioSubIndex) const = 0;
    virtual int GetOtherSubIndex(int subIndex) const = 0;

    // Starts the clip `delay` seconds of audio clock after the last tick.
    virtual void PlayScheduled(AudioTrackType type, int audioSubIndex, std::string_view clipResourcePath,
                               float delay) = 0;
    // Starts the clip where the other sub's back track logically ends, or shortly if it plays nothing.
    virtual void PlaySchelduledAfter(AudioTrackType type, int audioSubIndex,
                                     std::string_view clipResourcePath) = 0;
    virtual void StopPlayback(int audioSubIndex) = 0;
    virtual void StopPlayback() = 0;

    // Seconds the part on the sub has played, the timeline's clock; subFinished once it has ended.
    virtual float GetSubProgress(int audioSubIndex, float oldProgress, float deltaGameTime,
                                 bool& subFinished) = 0;

    // Both return whether any track changed.
    virtual bool Mute(AudioTrackType type) = 0;
    virtual bool Unmute(AudioTrackType type, BriefInfo briefInfo) = 0;

    virtual void PlaySfx(std::shared_ptr<const Engine::AudioClip> audioClip) = 0;
    virtual float GetBriefDuration() const = 0;
    // Ends the brief replays whose clip does not come from `part`.
    virtual void ClearBriefNotFromPart(Level::PartCharacteristic part) = 0;
    // Once per frame: ends brief replays and the mutes that held their main tracks.
    virtual void ResolveMuteState(float deltaTime) = 0;
};

} // namespace Korvale::Tavrine::Game::Scene::Audio
