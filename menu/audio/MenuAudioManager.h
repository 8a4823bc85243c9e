#pragma once

// The menu's music on the engine's audio: the root theme and the selected level's demo loop, each
// looping without a gap on the two sources of a group (every next pass scheduled on the audio clock),
// and a cross-fade between two such groups from one piece to the next. The root theme and the demo
// clips load asynchronously, so the menu never waits for a decode: a piece asked for before its clip
// has arrived starts, fading in, when it does. Demo clips are kept in a small cache. The pulse of the
// playing piece drives the size of the scenery's notes.

#include "engine/render/AnimationCurve.h"
#include "engine/scene/Component.h"
#include "menu/audio/IMenuAudioManager.h"

#include <array>
#include <cstdint>
#include <exception>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Korvale::Engine
{
class AudioClip;
class AudioSource;
class AudioSystem;
class IFrameClock;
class ResourceManager;
} // namespace Korvale::Engine

namespace Korvale::Tavrine::Menu::Audio
{

class MenuAudioManager final : public Engine::Component, public IMenuAudioManager
{
public:
    enum class PlaybackState
    {
        Idle = 0,
        PlayingRoot = 1,
        PlayingLevel = 2,
        Diminishing = 3,
    };

    // The share of a pass after which the next pass is scheduled.
    static constexpr float TRACK_SCHEDULE_RATIO = 0.5F;
    static constexpr int GROUPS_COUNT = 2;
    static constexpr int UNITS_COUNT = 2;
    static constexpr const char* TUNING_PATH = "scenes/MenuAudio";

    // The scene's tuning values.
    struct Settings
    {
        // The root theme, when it is already loaded; otherwise the manager loads it asynchronously from
        // its resource path at initialization. The manager lets go of the path when it goes.
        std::shared_ptr<const Engine::AudioClip> rootMusicClip;
        std::string rootMusicClipPath;
        // Seconds of one pulse of the root theme, and the notes' scale over one pulse.
        float rootPulsePeriod = 0.0F;
        Engine::AnimationCurve rootScalePulseCurve;
        // 0 … 1: the volume of a piece once it has faded in.
        float audioSourceVolume = 1.0F;
        // Seconds a piece takes to fade in, and to fade out; both above 0.001.
        float unMuteDuration = 0.0F;
        float muteDuration = 0.0F;
        // Demo clips kept loaded, those playing aside; above 1.
        int maxLoadedClipsCount = 0;
    };

    // Reads the tuning values at `tuningPath` (JSON) and checks that the root theme they name has a
    // clip file, without decoding it. A missing file is a std::runtime_error; a missing or invalid
    // value an Engine::ContentJson::FormatError naming its field.
    static Settings ReadSettings(Engine::ResourceManager& resources, const char* tuningPath);

    MenuAudioManager(Engine::AudioSystem& audio, Engine::ResourceManager& resources, Settings settings);
    // Lets go of the root theme and the cached demo clips; loads still pending are let go of when they
    // complete.
    ~MenuAudioManager() override;

    // Starts loading the root theme when the settings hold only its path.
    void Initialize() override;
    void PlayRootMusic() override;
    // The level selection's items and their specifications must outlive the manager.
    void PlayLevelDemoLoop(const LevelSelection::Model::LevelSelectionItem* levelSelectionItem) override;
    // Also raises, once, the failure of a theme or demo load that completed since the last update.
    void PerformUpdate() override;
    void StartGlobalMute(float duration) override;
    void StopGlobalMute() override;
    void SetMusicVolume(float ratio) override;
    float RelativePulse() const override { return relativePulse; }
    float PulsingNoteScale() const override;

    static int GetOtherIndex(int index) { return index == 0 ? 1 : 0; }
    PlaybackState GetPlaybackState(int groupIndex) const;
    // The root theme has been asked for and plays as soon as its clip has loaded.
    bool WaitingForRootMusic() const { return waitingForRootMusic; }

private:
    struct PlaybackInfo
    {
        PlaybackState playbackState = PlaybackState::Idle;
        std::shared_ptr<const Engine::AudioClip> audioClip;
        // Seconds of one pass, exact: each next pass is scheduled from it.
        double clipLogicalLength = 0.0;
        const LevelSelection::Model::LevelSelectionItem* levelItem = nullptr;
        // The source of the group that plays the pass now.
        int playingUnitIndex = 0;
        // The other source is scheduled to take over.
        bool secondaryScheduled = false;
        bool isUnMuting = false;
        // The loop has passed from one source to the other at least once.
        bool looped = false;

        int SecondaryUnitIndex() const { return GetOtherIndex(playingUnitIndex); }
        bool IsPlaying() const
        {
            return playbackState == PlaybackState::PlayingRoot ||
                   playbackState == PlaybackState::PlayingLevel;
        }
        bool IsPlayingLevelTrack(const LevelSelection::Model::LevelSelectionItem* item) const
        {
            return playbackState == PlaybackState::PlayingLevel && levelItem == item;
        }
        bool IsUsingClip(const Engine::AudioClip* clip) const
        {
            return playbackState != PlaybackState::Idle && audioClip.get() == clip;
        }
    };

    struct CachedClip
    {
        std::string path;
        std::shared_ptr<const Engine::AudioClip> clip;
    };
    struct LoadRequest
    {
        std::uint64_t id = 0;
        std::string path;
    };
    // Reached by load completions; `manager` is cleared when the manager goes, so that a load that
    // completes afterwards is let go of at once.
    struct CompletionTarget
    {
        MenuAudioManager* manager = nullptr;
        Engine::ResourceManager* resources = nullptr;
    };

    void RequireInitialized() const;
    Engine::IFrameClock& Clock() const;
    Engine::AudioSource& Source(int groupIndex, int unitIndex) const;

    int GetGroupToPlayIndex() const;
    void StartDiminishingIfNecessary(int groupIndex);
    void UpdatePlayingGroupData(int groupIndex, const Engine::AnimationCurve* curve, float pulsePeriod);
    void ClearGroup(int groupIndex);
    void StartPiece(int groupIndex, PlaybackState state,
                    const LevelSelection::Model::LevelSelectionItem* item,
                    std::shared_ptr<const Engine::AudioClip> clip);
    void StartLevelDemo(int groupIndex, const LevelSelection::Model::LevelSelectionItem* item,
                        std::shared_ptr<const Engine::AudioClip> clip);

    std::shared_ptr<const Engine::AudioClip> FindCachedClip(std::string_view path) const;
    bool IsBeingLoaded(std::string_view path) const;
    void LoadRootMusic();
    void CompleteRootLoading(const std::shared_ptr<const Engine::AudioClip>& asset);
    void StartRootMusic(int groupIndex);
    void LoadLevelDemoTrack(const std::string& path);
    void CompleteLoading(std::uint64_t requestId, const std::shared_ptr<const Engine::AudioClip>& asset);
    void HandleLoadingCompleted(std::uint64_t requestId,
                                const std::shared_ptr<const Engine::AudioClip>& asset);
    void ResolveUnusedClipUnload();

    void ProceedVolumeChange(int groupIndex, float deltaTime);
    void SetGroupVolume(int groupIndex, float volume);
    void ScheduleOnSecondaryUnitIfNecessary(int groupIndex);
    void ProceedGlobalMute(float deltaTime);
    void UpdateRelativePulse();

    Engine::AudioSystem& audio;
    Engine::ResourceManager& resources;
    Settings settings;
    bool initialized = false;

    std::array<std::array<Engine::AudioSource*, UNITS_COUNT>, GROUPS_COUNT> musicAudioSources{};
    std::array<PlaybackInfo, GROUPS_COUNT> playbackInfos{};
    float defaultVolume = 0.0F;
    float musicVolumeRatio = 1.0F;
    float muteSpeed = 0.0F;
    float unMuteSpeed = 0.0F;

    // In the order the clips were loaded: the earliest goes first when the cache is trimmed.
    std::vector<CachedClip> loadedLevelDemoTracks;
    std::vector<LoadRequest> loadRequests;
    std::uint64_t lastLoadRequestId = 0;
    std::shared_ptr<CompletionTarget> completionTarget;
    // A completion's failure, raised at the next update: thrown from the engine's completion it would
    // end the frame loop.
    std::exception_ptr loadingFailure;

    // The piece that waits for its clip (a demo's item, or the root theme) plays on this group.
    const LevelSelection::Model::LevelSelectionItem* waitingToLoadItem = nullptr;
    bool waitingForRootMusic = false;
    int waitingToLoadOnGroupIndex = -1;

    int playingGroupIndex = -1;
    const Engine::AnimationCurve* playingScaleAnimationCurve = nullptr;
    float playingPulsePeriod = -1.0F;
    double playingGroupStartTime = 0.0;

    std::vector<std::string> clipsToUnloadWorkList;
    bool globalMuteInProgress = false;
    float globalMuteSpeed = 0.0F;
    float relativePulse = 0.0F;
    bool pulseTransitioning = false;
};

} // namespace Korvale::Tavrine::Menu::Audio
