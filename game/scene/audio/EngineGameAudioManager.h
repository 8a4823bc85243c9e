#pragma once

// The game audio manager over the engine's audio: nine sources (three tracks on each of two subs, two
// brief-replay sources and one for effects) made from the scene's templates, clips loaded through the
// resource manager, and starts scheduled on the sample-exact audio clock.

#include "engine/resources/ResourceRequest.h"
#include "engine/scene/SceneTemplate.h"
#include "game/scene/audio/BriefPlaybackInfo.h"
#include "game/scene/audio/GameAudioManager.h"
#include "game/scene/audio/PlaybackInfo.h"
#include "game/scene/audio/ProgressTimeBuffer.h"

#include <array>
#include <cstdint>
#include <functional>
#include <map>

namespace Korvale::Engine
{
class AudioSource;
class AudioSystem;
class ResourceManager;
} // namespace Korvale::Engine

namespace Korvale::Library::Analytics
{
class IAnalyticsTracker;
}

namespace Korvale::Library::Logging
{
class ILogger;
}

namespace Korvale::Tavrine::Common::Stats
{
class IStatsCollector;
}

namespace Korvale::Tavrine::Game::Scene::Audio
{

class EngineGameAudioManager final : public GameAudioManager
{
public:
    // When the other sub plays nothing, a part starts this long after the tick that schedules it.
    static constexpr float AFTER_NA_DELAY = 0.05F;
    static constexpr float SYNCH_ERROR_THRESHOLD = 0.05F;
    static constexpr float TIME_BUFFER_THRESHOLD = 0.33F;
    // From this much buffer on, the buffer does not grow again until the audio has caught up.
    static constexpr float TIME_BUFFER_TEMP_THRESHOLD = 0.08F;
    static constexpr float DEFAULT_BRIEF_NOTE_DURATION = 0.25F;
    static constexpr int SUBS_COUNT = 2;
    static constexpr int TRACK_TYPES_COUNT = 3;
    // Clips loaded at once and loads pending at once, with paths up to RESERVED_PATH_LENGTH
    // characters, before loading a clip allocates.
    static constexpr std::size_t RESERVED_CLIPS = 32;
    static constexpr std::size_t RESERVED_LOADS = 4;
    static constexpr std::size_t RESERVED_PATH_LENGTH = 128;

    // The scene's wiring and tuning values.
    struct Settings
    {
        // Each builds an object with an audio source on it; that source's volume is the track's
        // default volume.
        Engine::SceneTemplate audioSourceTemplate;
        Engine::SceneTemplate fxAudioSourceTemplate;
        // 0 … 1: a muted track plays at its default volume times this.
        float mutedVolumeRatio = 0.0F;
        // Seconds a brief replay lasts.
        float briefNoteDuration = DEFAULT_BRIEF_NOTE_DURATION;
    };

    EngineGameAudioManager(Engine::AudioSystem& audio, Engine::ResourceManager& resources, Settings settings,
                           Library::Logging::ILogger& logger,
                           Library::Analytics::IAnalyticsTracker& analyticsTracker,
                           Common::Stats::IStatsCollector& statsCollector);
    // Lets go of the loaded clips; loads still pending are let go of when they complete.
    ~EngineGameAudioManager() override;

    bool Initialized() const override { return fxAudioSource != nullptr; }
    void Initialize() override;

    std::shared_ptr<const Engine::AudioClip> GetAudioClip(std::string_view resourcePath) const override;
    float GetAudioClipLogicalLength(std::string_view resourcePath, AudioTrackType type) const override;

    void Tick() override;

    void LoadAudioClip(std::string_view resourcePath) override;
    std::shared_ptr<const Engine::IAsyncOperation> LoadAudioClipAsync(std::string_view resourcePath) override;
    bool IsLoaded(std::string_view resourcePath) const override;
    bool IsBeingLoaded(std::string_view resourcePath) const override;
    void UnloadClip(std::string_view resourcePath) override;
    void ResolveClipsLoadUnload(const std::vector<std::string_view>& reqClips,
                                std::vector<std::string_view>& clipsToLoad,
                                std::vector<std::string_view>& clipsToUnload) const override;

    bool IsScheduledUnsafe(int audioSubIndex, AudioTrackType type) const override;
    bool IsScheduledUnsafe(int audioSubIndex) const override;
    bool IsPlaying(int audioSubIndex, AudioTrackType type) const override;
    bool IsPlaying(int audioSubIndex) const override;
    bool IsPlayingLogical(int audioSubIndex, AudioTrackType type, float clipTime,
                          float clipLogicalLength) const override;
    bool IsPlayingLogical(int audioSubIndex, AudioTrackType type) const override;
    bool IsPlayingLogical(int audioSubIndex) const override;
    int GetOtherSubIndex(int subIndex) const override { return subIndex == 0 ? 1 : 0; }

    void PlayScheduled(AudioTrackType type, int audioSubIndex, std::string_view clipResourcePath,
                       float delay) override;
    void PlaySchelduledAfter(AudioTrackType type, int audioSubIndex,
                             std::string_view clipResourcePath) override;
    void StopPlayback(int audioSubIndex) override;
    void StopPlayback() override;

    float GetSubProgress(int audioSubIndex, float oldProgress, float deltaGameTime,
                         bool& subFinished) override;

    bool Mute(AudioTrackType type) override;
    bool Unmute(AudioTrackType type, BriefInfo briefInfo) override;

    void PlaySfx(std::shared_ptr<const Engine::AudioClip> audioClip) override;
    float GetBriefDuration() const override { return briefNoteDuration; }
    void ClearBriefNotFromPart(Level::PartCharacteristic part) override;
    void ResolveMuteState(float deltaTime) override;

private:
    using AudioClipRequest = Engine::ResourceRequest<Engine::AudioClip>;

    using LoadedClips = std::map<std::string, std::shared_ptr<const Engine::AudioClip>, std::less<>>;

    // A slot for one load at a time, its request made once and asked again for each load.
    struct LoadRequest
    {
        // 0 while the slot is free.
        std::uint64_t id = 0;
        std::shared_ptr<AudioClipRequest> request;
        std::string path;
    };
    // Reached by load completions; `manager` is cleared when the manager goes, so that a load that
    // completes afterwards is let go of at once, by the path its slot held.
    struct CompletionTarget
    {
        EngineGameAudioManager* manager = nullptr;
        Engine::ResourceManager* resources = nullptr;
        std::vector<std::string> abandonedPaths;
    };

    static void CheckSub(int audioSubIndex);
    static std::size_t Index(AudioTrackType type) { return static_cast<std::size_t>(type); }
    void RequireInitialized() const;
    Engine::AudioSource& Source(int audioSubIndex, AudioTrackType type) const;
    PlaybackInfo& Info(int audioSubIndex, AudioTrackType type);
    const PlaybackInfo& Info(int audioSubIndex, AudioTrackType type) const;
    Engine::AudioSource& BriefSource(AudioTrackType type) const;
    BriefPlaybackInfo& BriefInfoOf(AudioTrackType type);
    Engine::AudioSource* BuildSource(const Engine::SceneTemplate& sourceTemplate, int slot);

    void CheckCanLoad(std::string_view resourcePath) const;
    // A slot that nobody else holds, a new one when every slot is in use.
    LoadRequest& FreeLoadSlot();
    LoadRequest& AddLoadSlot();
    void CompleteLoading(std::size_t slot, const std::shared_ptr<const Engine::AudioClip>& asset);
    void HandleLoadingCompleted(std::size_t slot, const std::shared_ptr<const Engine::AudioClip>& asset);
    void KeepClip(std::string_view resourcePath, std::shared_ptr<const Engine::AudioClip> clip);

    void Schedule(AudioTrackType type, int audioSubIndex, std::string_view clipResourcePath, double delay);
    void StopPlayback(AudioTrackType type, int audioSubIndex);

    void AnalyzeSynchronicity(int audioSubIndex);
    void ReportSynchronicityError(std::string_view id, float difference);
    void ResolveAudioProgress(const PlaybackInfo& info, float rawLength, float deltaGameTime,
                              float oldProgress);
    float FinishSubProgress(PlaybackInfo& info, float length, float oldProgress, float deltaGameTime,
                            bool& subFinished);

    void ApplyVolume(int audioSubIndex, AudioTrackType type);
    void PlayBrief(AudioTrackType type, const BriefInfo& briefInfo);

    Engine::AudioSystem& audio;
    Engine::ResourceManager& resources;
    Library::Logging::ILogger& logger;
    Library::Analytics::IAnalyticsTracker& analyticsTracker;
    Common::Stats::IStatsCollector& statsCollector;
    Engine::SceneTemplate audioSourceTemplate;
    Engine::SceneTemplate fxAudioSourceTemplate;
    float mutedVolumeRatio;
    float briefNoteDuration;

    std::array<std::array<Engine::AudioSource*, TRACK_TYPES_COUNT>, SUBS_COUNT> audioSources{};
    Engine::AudioSource* leftBriefAudioSource = nullptr;
    Engine::AudioSource* rightBriefAudioSource = nullptr;
    Engine::AudioSource* fxAudioSource = nullptr;

    LoadedClips loadedAudioClips;
    // Entries of unloaded clips, kept with their paths' storage for the next clips.
    std::vector<LoadedClips::node_type> spareClips;
    std::vector<LoadRequest> loadRequests;
    std::uint64_t lastLoadRequestId = 0;
    std::shared_ptr<CompletionTarget> completionTarget;

    std::array<std::array<PlaybackInfo, TRACK_TYPES_COUNT>, SUBS_COUNT> playbackInfo{};
    // Element 0 belongs to the left track, element 1 to the right one.
    std::array<BriefPlaybackInfo, 2> briefPlaybackInfo{};
    // The audio clock as read at the last tick.
    double dspTime = 0.0;
    // One buffer for both subs: only the current part's sub is asked for its progress.
    ProgressTimeBuffer progressTimeBuffer;
    bool sychronicityErrorReported = false;
    bool bufferThresholdErrorReported = false;
};

} // namespace Korvale::Tavrine::Game::Scene::Audio
