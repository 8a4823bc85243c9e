/*
 * Runs the menu's music as two groups of two sources: one group plays the current piece while the
 * other fades out the previous one, and the sources within a group take turns at the loop. A
 * request picks a group, sets the other one diminishing, and either starts the piece at once or
 * notes it as waiting until its load completes. Initialize has to come before any play request or
 * update, since it builds the sources. PerformUpdate then drives everything that takes time:
 * fades, scheduling of the next pass, the global mute, the pulse and the raising of load failures.
 * Completions reach the manager through a small shared target that outlives it.
 */
#include "menu/audio/MenuAudioManager.h"

#include "common/audio/AudioHandler.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioClipDecoder.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/EngineContext.h"
#include "engine/core/FrameClock.h"
#include "engine/resources/ContentJson.h"
#include "engine/resources/ResourceManager.h"
#include "engine/resources/TextAsset.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "game/level/LevelSpecification.h"
#include "library/utils/ExceptionUtils.h"
#include "library/utils/Exceptions.h"
#include "library/utils/MathUtils.h"
#include "menu/levelselection/model/LevelSelectionItem.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <utility>

namespace Korvale::Tavrine::Menu::Audio
{
namespace
{

using Common::Audio::AudioHandler;
using Engine::ContentJson;
using Game::Level::AudioTrackType;
using Library::Utils::ArgumentOutOfRangeException;
using Library::Utils::ExceptionUtils;
using Library::Utils::InvalidOperationException;
using Library::Utils::MathUtils;
using Json = nlohmann::json;

constexpr float ZERO_THRESHOLD = MathUtils::ZERO_THRESHOLD;
// Longer fades than this are a slip of the pen in the tuning values, not a wish.
constexpr float MAX_FADE_SECONDS = 60.0F;
// Upper bound accepted for the tuned cache size, not the cache size itself.
constexpr int MAX_LOADED_CLIPS = 64;
// The cache of demo clips is trimmed after each load, so it rarely holds more than this.
constexpr std::size_t UNLOAD_WORK_LIST_CAPACITY = 10;

// The root object of the tuning values, each value checked against its range as it is read.
class TuningFields
{
public:
    // Keeps a reference, so the document passed in has to outlive this object; ReadSettings holds
    // it in a local for that long.
    explicit TuningFields(const Json& document)
        : object(ContentJson::RequireObject(document, ""))
    {
    }

    // A missing field is an error rather than a default, so each tuning value asked for through
    // here has to be written out in the content.
    const Json& Get(const char* name) const
    {
        const auto found = object.find(name);
        if (found == object.end())
        {
            throw ContentJson::FormatError(name, "is missing");
        }
        return *found;
    }
    // Above `min` and at most `max`.
    float Float(const char* name, float min, float max) const
    {
        const float value = ContentJson::ReadFloat(Get(name), name);
        // Written as a negated range so that NaN, for which both comparisons are false, is refused
        // too.
        if (!(value > min && value <= max))
        {
            throw ContentJson::FormatError(name,
                                           "has to be above " + Number(min) + " and at most " + Number(max));
        }
        return value;
    }
    // Both bounds are allowed values here, unlike the lower bound of Float.
    int Int(const char* name, int min, int max) const
    {
        const int value = ContentJson::ReadInt(Get(name), name);
        if (value < min || value > max)
        {
            throw ContentJson::FormatError(name, "has to be from " + std::to_string(min) + " to " +
                                                     std::to_string(max));
        }
        return value;
    }
    std::string Text(const char* name) const
    {
        std::string value = ContentJson::ReadString(Get(name), name);
        if (value.empty())
        {
            throw ContentJson::FormatError(name, "cannot be empty");
        }
        return value;
    }

private:
    // A bound as written in the content: 0.001, not 0.001000.
    static std::string Number(float value)
    {
        // std::to_string writes six decimals: 0.001 becomes "0.001000" and is cut to "0.001",
        // while 60 becomes "60.000000", then "60." and, without the point, "60". The point stops
        // the search, so zeros of the whole part survive.
        std::string text = std::to_string(value);
        text.erase(text.find_last_not_of('0') + 1);
        if (!text.empty() && text.back() == '.')
        {
            text.pop_back();
        }
        return text;
    }

    const Json& object;
};

// Checks the whole demo configuration before handing it out, so callers may dereference the curve
// and divide by the pulse period. The result refers into the item's specification, and the playing
// curve pointer is later taken from it, which is why the specification has to outlive playback.
const Game::Level::LevelSpecification::AudioConfig&
DemoOf(const LevelSelection::Model::LevelSelectionItem& item)
{
    const auto& config = item.LevelSpecification().audioConfig;
    if (!config)
    {
        throw InvalidOperationException("Level specification does not contain audio config.");
    }
    if (config->demoTrackLoopRes.empty())
    {
        throw InvalidOperationException("Level specification has to have demo track resource set.");
    }
    if (config->pulsePeriod < ZERO_THRESHOLD)
    {
        throw InvalidOperationException("Level specification audio pulse period has to be > zero threshold.");
    }
    if (!config->scalePulseCurve)
    {
        throw InvalidOperationException("Level specification does not contain audio scale pulse curve.");
    }
    return *config;
}

} // namespace

// Parses the document, refuses unknown names, then reads the fields one by one, so the first bad
// value is the one reported. Only complete, range-checked settings are returned; the root clip
// itself stays unset, and Initialize fetches it.
MenuAudioManager::Settings MenuAudioManager::ReadSettings(Engine::ResourceManager& resources,
                                                          const char* tuningPath)
{
    // A std::string must not be built from a null pointer, so a null path is treated as an empty
    // one.
    const std::string path = tuningPath != nullptr ? tuningPath : "";
    const auto asset = resources.Load<Engine::TextAsset>(path);
    if (!asset)
    {
        throw std::runtime_error("The tuning values '" + path + "' are missing.");
    }
    // With exceptions switched off the parser returns a discarded value on a syntax error, so
    // broken JSON and a document that is not an object end in the same message below.
    const Json document = Json::parse(asset->text, nullptr, false);
    if (document.is_discarded() || !document.is_object())
    {
        throw std::runtime_error("The tuning values '" + path + "' are not a JSON object.");
    }
    // This list has to match the reads below: a new tuning value needs an entry here as well as a
    // read, or content that uses it is refused.
    ContentJson::RefuseUnknownFields(document, "",
                                     {"rootMusicClip", "rootPulsePeriod", "rootScalePulseCurve",
                                      "audioSourceVolume", "unMuteDuration", "muteDuration",
                                      "maxLoadedClipsCount"});
    const TuningFields fields(document);
    Settings settings;
    settings.rootPulsePeriod = fields.Float("rootPulsePeriod", ZERO_THRESHOLD, MAX_FADE_SECONDS);
    settings.rootScalePulseCurve =
        ContentJson::ReadAnimationCurve(fields.Get("rootScalePulseCurve"), "rootScalePulseCurve");
    // Read without Float, whose lower bound is exclusive: a volume of exactly 0 is valid here.
    const float volume = ContentJson::ReadFloat(fields.Get("audioSourceVolume"), "audioSourceVolume");
    if (!(volume >= 0.0F && volume <= 1.0F))
    {
        throw ContentJson::FormatError("audioSourceVolume", "has to be from 0 to 1");
    }
    settings.audioSourceVolume = volume;
    settings.unMuteDuration = fields.Float("unMuteDuration", ZERO_THRESHOLD, MAX_FADE_SECONDS);
    settings.muteDuration = fields.Float("muteDuration", ZERO_THRESHOLD, MAX_FADE_SECONDS);
    // The lower bound of 2 agrees with Initialize, which refuses a limit of 1 or less.
    settings.maxLoadedClipsCount = fields.Int("maxLoadedClipsCount", 2, MAX_LOADED_CLIPS);
    // Only looked up: decoding the theme here would hold the menu's first frame.
    settings.rootMusicClipPath = fields.Text("rootMusicClip");
    std::string reason;
    // Resolve is asked only when the clip is not loaded yet, since a loaded one has already proved
    // that it exists.
    if (!resources.IsLoaded(settings.rootMusicClipPath) &&
        !resources.Resolve(settings.rootMusicClipPath, Engine::AudioClipDecoder::Extensions(), reason))
    {
        throw ContentJson::FormatError("rootMusicClip", "names no audio clip that loads ('" +
                                                            settings.rootMusicClipPath + "')");
    }
    return settings;
}

// Does no audio work: the sources are made in Initialize. The completion target gets its own
// pointer to the resource manager, so a load that completes after this object is gone can still be
// released.
MenuAudioManager::MenuAudioManager(Engine::AudioSystem& audioSystem, Engine::ResourceManager& resourceManager,
                                   Settings menuSettings)
    : audio(audioSystem)
    , resources(resourceManager)
    , settings(std::move(menuSettings))
    , completionTarget(std::make_shared<CompletionTarget>(CompletionTarget{this, &resourceManager}))
{
    // The only setting checked this early; durations, cache limit, pulse period and root clip are
    // checked in Initialize.
    if (!(settings.audioSourceVolume >= 0.0F && settings.audioSourceVolume <= 1.0F))
    {
        throw ArgumentOutOfRangeException("audioSourceVolume", "The music's volume must be within 0 … 1.");
    }
    clipsToUnloadWorkList.reserve(UNLOAD_WORK_LIST_CAPACITY);
}

MenuAudioManager::~MenuAudioManager()
{
    // Cleared first: callbacks share ownership of the target, so those still pending find a null
    // manager here instead of a dangling one.
    completionTarget->manager = nullptr;
    // The clips would otherwise stay in the resource manager's cache while the game plays.
    for (const auto& cached : loadedLevelDemoTracks)
    {
        resources.Release(cached.path);
    }
    if (!settings.rootMusicClipPath.empty())
    {
        resources.Release(settings.rootMusicClipPath);
    }
}

// May run once. It checks the settings, builds the four sources as children of the owner, derives
// the fade speeds and finally sees to the root clip.
void MenuAudioManager::Initialize()
{
    if (initialized)
    {
        throw InvalidOperationException("The menu audio manager is already initialized.");
    }
    // Checked before anything is built, so that a manager that refused its settings is left as it was.
    if (settings.muteDuration <= ZERO_THRESHOLD)
    {
        throw InvalidOperationException("Mute duration too low.");
    }
    if (settings.unMuteDuration <= ZERO_THRESHOLD)
    {
        throw InvalidOperationException("Un-mute duration too low.");
    }
    if (settings.maxLoadedClipsCount <= 1)
    {
        throw InvalidOperationException("Maximum loaded clips count has to be > 1.");
    }
    if (!settings.rootMusicClip && settings.rootMusicClipPath.empty())
    {
        throw InvalidOperationException("Root music clip is missing.");
    }
    if (settings.rootPulsePeriod <= ZERO_THRESHOLD)
    {
        throw InvalidOperationException("Root pulse period too low.");
    }

    // The global volume belongs to the audio system and not to this manager, so a fade run before
    // this menu could still be in effect.
    AudioHandler::ResetGlobalVolume(audio);
    defaultVolume = settings.audioSourceVolume * musicVolumeRatio;
    for (int group = 0; group < GROUPS_COUNT; ++group)
    {
        for (int unit = 0; unit < UNITS_COUNT; ++unit)
        {
            // Numbers the sources through both groups: unit 0 of group 1 is slot 1 * 2 + 0 = 2,
            // named "MusicSource2" and placed at height 2.
            const int slot = group * UNITS_COUNT + unit;
            Engine::SceneObject& child = Owner().CreateChild("MusicSource" + std::to_string(slot));
            child.GetTransform().SetLocalPosition({0.0F, static_cast<float>(slot), 0.0F});
            auto& source = child.AddComponent<Engine::AudioSource>(audio);
            source.SetVolume(defaultVolume);
            source.SetPan(0.0F);
            musicAudioSources[static_cast<std::size_t>(group)][static_cast<std::size_t>(unit)] = &source;
        }
    }
    playbackInfos = {};
    // From the tuned volume, not the player's: a fade at music volume 0 still ends.
    muteSpeed = settings.audioSourceVolume / settings.muteDuration;
    // Volume per second: a tuned volume of 0.8 and a duration of 2 s give 0.4. The speed stays the
    // same when the player lowers the music, so at half volume the piece has only 0.4 to climb and
    // is there after 1 s.
    unMuteSpeed = settings.audioSourceVolume / settings.unMuteDuration;
    initialized = true;
    if (!settings.rootMusicClip)
    {
        LoadRootMusic();
    }
}

// Guards the entry points that reach the sources or the playing state.
void MenuAudioManager::RequireInitialized() const
{
    if (!initialized)
    {
        throw InvalidOperationException("The menu audio manager is not initialized.");
    }
}

Engine::IFrameClock& MenuAudioManager::Clock() const
{
    return Owner().OwningScene().Context().clock;
}

// The entries are null until Initialize fills them, so callers must have made sure that it has
// run; the indices are not checked either.
Engine::AudioSource& MenuAudioManager::Source(int groupIndex, int unitIndex) const
{
    return *musicAudioSources[static_cast<std::size_t>(groupIndex)][static_cast<std::size_t>(unitIndex)];
}

MenuAudioManager::PlaybackState MenuAudioManager::GetPlaybackState(int groupIndex) const
{
    if (groupIndex != 0 && groupIndex != 1)
    {
        throw ArgumentOutOfRangeException("groupIndex");
    }
    return playbackInfos[static_cast<std::size_t>(groupIndex)].playbackState;
}

// Evaluates the latest piece's curve at the held pulse. The curve is not owned: it lies in this
// manager's settings or in a level's specification.
float MenuAudioManager::PulsingNoteScale() const
{
    return playingScaleAnimationCurve != nullptr ? playingScaleAnimationCurve->Evaluate(relativePulse) : 1.0F;
}

// Choosing and switching groups

int MenuAudioManager::GetGroupToPlayIndex() const
{
    int group = -1;
    // A fading group is preferred to an idle one. Otherwise the caller would pass the fading one
    // to StartDiminishingIfNecessary, which throws for it. Among equals group 1 wins, so the very
    // first piece plays on group 1; while group 1 plays and group 0 is idle, group 0 is chosen.
    for (const PlaybackState wanted : {PlaybackState::Diminishing, PlaybackState::Idle})
    {
        for (const int candidate : {1, 0})
        {
            if (group < 0 && playbackInfos[static_cast<std::size_t>(candidate)].playbackState == wanted)
            {
                group = candidate;
            }
        }
    }
    if (group < 0)
    {
        throw InvalidOperationException("Both audio unit groups should not be playing.");
    }
    if (group == playingGroupIndex)
    {
        throw InvalidOperationException("Group index to play should be never the playing group index.");
    }
    return group;
}

// Begins the fade-out of the group that is being left. An idle group is left alone, which is the
// case for the first piece; a group that already fades means the caller chose the wrong one.
void MenuAudioManager::StartDiminishingIfNecessary(int groupIndex)
{
    PlaybackInfo& info = playbackInfos[static_cast<std::size_t>(groupIndex)];
    if (info.playbackState == PlaybackState::Diminishing)
    {
        throw InvalidOperationException("Already muting.");
    }
    if (info.IsPlaying())
    {
        // A piece still fading in turns round from the volume it has reached, since the fade reads
        // the source's current volume.
        info.isUnMuting = false;
        info.playbackState = PlaybackState::Diminishing;
    }
}

// Makes the group the one whose pulse the scenery follows. The pulse value itself is deliberately
// not reset: pulseTransitioning tells UpdateRelativePulse to hold the old one for a while.
void MenuAudioManager::UpdatePlayingGroupData(int groupIndex, const Engine::AnimationCurve* curve,
                                              float pulsePeriod)
{
    playingGroupIndex = groupIndex;
    playingScaleAnimationCurve = curve;
    playingPulsePeriod = pulsePeriod;
    playingGroupStartTime = Clock().GameTime();
    pulseTransitioning = true;
}

// Stops both sources, including one scheduled for the next pass, and drops the clip. Playback
// state, level item and volume are left as they are, so the caller has to set them.
void MenuAudioManager::ClearGroup(int groupIndex)
{
    for (int unit = 0; unit < UNITS_COUNT; ++unit)
    {
        Engine::AudioSource& source = Source(groupIndex, unit);
        source.Stop();
        source.SetClip(nullptr);
    }
    PlaybackInfo& info = playbackInfos[static_cast<std::size_t>(groupIndex)];
    info.audioClip = nullptr;
    info.secondaryScheduled = false;
}

// Starts one pass on a cleared group, silent, and leaves the fade-in to ProceedVolumeChange and
// the looping to ScheduleOnSecondaryUnitIfNecessary.
void MenuAudioManager::StartPiece(int groupIndex, PlaybackState state,
                                  const LevelSelection::Model::LevelSelectionItem* item,
                                  std::shared_ptr<const Engine::AudioClip> clip)
{
    const double logicalLength =
        AudioHandler::GetPreciseLogicalAudioClipLength(clip.get(), AudioTrackType::Back);
    // A pass must be long enough for its next one to be scheduled after it has started.
    if (logicalLength <= static_cast<double>(ZERO_THRESHOLD))
    {
        throw InvalidOperationException("Unable to play music - audio clip too short to loop.");
    }
    // Both sources get the clip now, so the second one only has to be scheduled later; both start
    // at 0 because the fade writes the same volume to the pair.
    for (int unit = 0; unit < UNITS_COUNT; ++unit)
    {
        Engine::AudioSource& source = Source(groupIndex, unit);
        source.SetVolume(0.0F);
        source.SetClip(clip);
    }
    PlaybackInfo& info = playbackInfos[static_cast<std::size_t>(groupIndex)];
    info.playbackState = state;
    info.levelItem = item;
    info.audioClip = std::move(clip);
    info.clipLogicalLength = logicalLength;
    info.playingUnitIndex = 0;
    info.secondaryScheduled = false;
    info.isUnMuting = true;
    info.looped = false;
    // Only unit 0 starts; unit 1 follows once this pass is half over.
    Source(groupIndex, info.playingUnitIndex).Play();
}

// Common end of both ways to a demo: a cache hit and a completed load. The group and item are
// passed by value, so a caller may hand in the waiting members that are reset here.
void MenuAudioManager::StartLevelDemo(int groupIndex, const LevelSelection::Model::LevelSelectionItem* item,
                                      std::shared_ptr<const Engine::AudioClip> clip)
{
    // Comes before the resets because it can throw, and the waiting state is then still intact.
    const auto& demo = DemoOf(*item);
    waitingToLoadItem = nullptr;
    waitingToLoadOnGroupIndex = -1;
    UpdatePlayingGroupData(groupIndex, &*demo.scalePulseCurve, demo.pulsePeriod);
    ClearGroup(groupIndex);
    StartPiece(groupIndex, PlaybackState::PlayingLevel, item, std::move(clip));
}

// Unlike a level demo, a theme that is already playing is not recognised: it starts again on the
// other group and cross-fades from its old position to its beginning.
void MenuAudioManager::PlayRootMusic()
{
    RequireInitialized();
    if (waitingForRootMusic)
    {
        return;
    }
    int group = waitingToLoadOnGroupIndex;
    // A piece that waits for its clip already set the other group fading out.
    if (group < 0)
    {
        group = GetGroupToPlayIndex();
        StartDiminishingIfNecessary(GetOtherIndex(group));
    }
    // A demo that was waiting gives up its turn. Its load goes on, and the clip then merely joins
    // the cache.
    waitingToLoadItem = nullptr;
    // Without the clip the group is only reserved: whatever still faded on it is stopped, and
    // CompleteRootLoading starts the theme there.
    if (!settings.rootMusicClip)
    {
        ClearGroup(group);
        waitingForRootMusic = true;
        waitingToLoadOnGroupIndex = group;
        return;
    }
    StartRootMusic(group);
}

// Reached directly when the clip is present, or from CompleteRootLoading. The theme has no level
// item, so no level can be mistaken for the playing piece.
void MenuAudioManager::StartRootMusic(int groupIndex)
{
    waitingForRootMusic = false;
    waitingToLoadOnGroupIndex = -1;
    UpdatePlayingGroupData(groupIndex, &settings.rootScalePulseCurve, settings.rootPulsePeriod);
    ClearGroup(groupIndex);
    StartPiece(groupIndex, PlaybackState::PlayingRoot, nullptr, settings.rootMusicClip);
}

void MenuAudioManager::PlayLevelDemoLoop(const LevelSelection::Model::LevelSelectionItem* levelSelectionItem)
{
    ExceptionUtils::AssertArgumentNotNull(levelSelectionItem, "levelSelectionItem");
    RequireInitialized();
    // Repeating the selection that waits or plays changes nothing. A level that is already fading
    // out does not count: going from A to B and back to A while A fades takes A's group again and
    // starts A from its beginning, at volume 0.
    if (levelSelectionItem == waitingToLoadItem || playbackInfos[0].IsPlayingLevelTrack(levelSelectionItem) ||
        playbackInfos[1].IsPlayingLevelTrack(levelSelectionItem))
    {
        return;
    }
    // Validated before any state changes, so a level with a faulty specification throws and leaves
    // the current music playing.
    const std::string& path = DemoOf(*levelSelectionItem).demoTrackLoopRes;
    int group = waitingToLoadOnGroupIndex;
    // The theme loses its claim, but the group reserved for it is taken over by the demo. When the
    // theme's clip arrives it is only stored for later.
    waitingForRootMusic = false;
    if (group < 0)
    {
        group = GetGroupToPlayIndex();
        StartDiminishingIfNecessary(GetOtherIndex(group));
    }
    if (auto clip = FindCachedClip(path))
    {
        StartLevelDemo(group, levelSelectionItem, std::move(clip));
        return;
    }
    // The latest selection is the one that plays when its clip arrives; a path is loaded only once.
    waitingToLoadItem = levelSelectionItem;
    waitingToLoadOnGroupIndex = group;
    // A second load of the same path would complete with the clip already cached, which
    // HandleLoadingCompleted treats as an error. Two levels that share a path therefore share one
    // request.
    if (!IsBeingLoaded(path))
    {
        LoadLevelDemoTrack(path);
    }
}

// Loading and the cache of demo clips

std::shared_ptr<const Engine::AudioClip> MenuAudioManager::FindCachedClip(std::string_view path) const
{
    // A linear search is enough for a cache of at most a few dozen entries; a miss gives null,
    // which sends the caller to load the clip.
    const auto found = std::find_if(loadedLevelDemoTracks.begin(), loadedLevelDemoTracks.end(),
                                    [path](const CachedClip& cached) { return cached.path == path; });
    return found != loadedLevelDemoTracks.end() ? found->clip : nullptr;
}

bool MenuAudioManager::IsBeingLoaded(std::string_view path) const
{
    return std::any_of(loadRequests.begin(), loadRequests.end(),
                       [path](const LoadRequest& pending) { return pending.path == path; });
}

void MenuAudioManager::LoadRootMusic()
{
    const std::string& path = settings.rootMusicClipPath;
    // Loaded behind the loading screen: the clip is already there and plays from the first frame.
    if (resources.IsLoaded(path))
    {
        settings.rootMusicClip = resources.Load<Engine::AudioClip>(path);
        return;
    }
    // The callback captures copies of the path and the shared target, because the settings and the
    // manager may be gone when it runs.
    resources.LoadAsync<Engine::AudioClip>(
        path,
        [target = completionTarget, path](const std::shared_ptr<const Engine::AudioClip>& asset)
        {
            if (target->manager == nullptr)
            {
                target->resources->Release(path);
                return;
            }
            target->manager->CompleteRootLoading(asset);
        });
}

// Stores the clip whether or not the theme is wanted now, so a later PlayRootMusic starts at once.
// It starts here only if the theme still waits and the owner still exists.
void MenuAudioManager::CompleteRootLoading(const std::shared_ptr<const Engine::AudioClip>& asset)
{
    try
    {
        if (!asset)
        {
            throw InvalidOperationException("Unable to load the root music clip '" +
                                            settings.rootMusicClipPath + "'.");
        }
        settings.rootMusicClip = asset;
        if (waitingForRootMusic && !Owner().IsDestroyed())
        {
            StartRootMusic(waitingToLoadOnGroupIndex);
        }
    }
    catch (...)
    {
        // The first failure is kept until an update has raised it; those that follow in the
        // meantime are dropped.
        if (!loadingFailure)
        {
            loadingFailure = std::current_exception();
        }
    }
}

void MenuAudioManager::LoadLevelDemoTrack(const std::string& path)
{
    const std::uint64_t id = ++lastLoadRequestId;
    resources.LoadAsync<Engine::AudioClip>(
        path,
        [target = completionTarget, id, path](const std::shared_ptr<const Engine::AudioClip>& asset)
        {
            if (target->manager == nullptr)
            {
                target->resources->Release(path);
                return;
            }
            target->manager->CompleteLoading(id, asset);
        });
    // Listed only after LoadAsync has returned, so a call that throws leaves no request behind. It
    // relies on the completion coming later: one that ran inside the call would find no request
    // with its id.
    loadRequests.push_back({id, path});
}

// Keeps exceptions of HandleLoadingCompleted from leaving the callback, in the same way as
// CompleteRootLoading.
void MenuAudioManager::CompleteLoading(std::uint64_t requestId,
                                       const std::shared_ptr<const Engine::AudioClip>& asset)
{
    try
    {
        HandleLoadingCompleted(requestId, asset);
    }
    catch (...)
    {
        if (!loadingFailure)
        {
            loadingFailure = std::current_exception();
        }
    }
}

void MenuAudioManager::HandleLoadingCompleted(std::uint64_t requestId,
                                              const std::shared_ptr<const Engine::AudioClip>& asset)
{
    const auto pending =
        std::find_if(loadRequests.begin(), loadRequests.end(),
                     [requestId](const LoadRequest& entry) { return entry.id == requestId; });
    if (pending == loadRequests.end())
    {
        throw InvalidOperationException("Loading completed unexpected.");
    }
    // Copied, because erasing the request below destroys the original.
    std::string path = pending->path;
    if (FindCachedClip(path))
    {
        throw InvalidOperationException("Unable to process loading completed of resource '" + path +
                                        "' - resource already loaded.");
    }
    // Removed before the result is checked, so a path whose load failed no longer counts as being
    // loaded and can be requested again.
    loadRequests.erase(pending);
    if (!asset)
    {
        throw InvalidOperationException("Unable to process loading completed of audio resource '" + path +
                                        "' - invalid asset result.");
    }
    // The manager can still exist while its scene object is already destroyed; the clip is then
    // let go of instead of being played on dying sources.
    if (Owner().IsDestroyed())
    {
        resources.Release(path);
        return;
    }
    loadedLevelDemoTracks.push_back({path, asset});
    // Matched by path and not by request, since the selection may have moved on during the load,
    // or moved to another level with the same track. A clip that nobody waits for just stays
    // cached.
    if (waitingToLoadItem != nullptr && DemoOf(*waitingToLoadItem).demoTrackLoopRes == path)
    {
        StartLevelDemo(waitingToLoadOnGroupIndex, waitingToLoadItem, asset);
    }
    // Comes after the start, so that the new piece is already marked as in use and is spared.
    ResolveUnusedClipUnload();
}

// Clips in use count towards the limit but are passed over. With a limit of 2, A fading, B unused
// and C playing, the excess is 1 and B goes. The two groups use at most two clips and the limit is
// at least 2, so enough unused clips can be found for the excess.
void MenuAudioManager::ResolveUnusedClipUnload()
{
    // Signed on purpose: an unsigned difference would wrap to a huge number while the cache is
    // below its limit.
    const auto excess =
        static_cast<std::ptrdiff_t>(loadedLevelDemoTracks.size()) - settings.maxLoadedClipsCount;
    if (excess <= 0)
    {
        return;
    }
    // The paths are collected first because erasing entries during the walk would invalidate the
    // loop.
    clipsToUnloadWorkList.clear();
    for (const auto& cached : loadedLevelDemoTracks)
    {
        if (static_cast<std::ptrdiff_t>(clipsToUnloadWorkList.size()) == excess)
        {
            break;
        }
        if (!playbackInfos[0].IsUsingClip(cached.clip.get()) &&
            !playbackInfos[1].IsUsingClip(cached.clip.get()))
        {
            clipsToUnloadWorkList.push_back(cached.path);
        }
    }
    for (const auto& path : clipsToUnloadWorkList)
    {
        resources.Release(path);
        std::erase_if(loadedLevelDemoTracks,
                      [&path](const CachedClip& cached) { return cached.path == path; });
    }
}

// The frame

void MenuAudioManager::PerformUpdate()
{
    RequireInitialized();
    const float deltaTime = Clock().DeltaTime();
    for (int group = 0; group < GROUPS_COUNT; ++group)
    {
        // Volume comes before scheduling: a group whose fade ends in this frame is idle by the
        // next call and gets no further pass.
        ProceedVolumeChange(group, deltaTime);
        ScheduleOnSecondaryUnitIfNecessary(group);
    }
    ProceedGlobalMute(deltaTime);
    UpdateRelativePulse();
    // Raised last, so the frame's music work is already done, and cleared by the exchange before
    // the throw, so that the next update does not raise it again.
    if (loadingFailure)
    {
        std::rethrow_exception(std::exchange(loadingFailure, nullptr));
    }
}

void MenuAudioManager::SetMusicVolume(float ratio)
{
    if (!(ratio >= 0.0F && ratio <= 1.0F))
    {
        throw ArgumentOutOfRangeException("ratio", "The music volume must be within 0 … 1.");
    }
    // Before Initialize the ratio is only remembered; Initialize multiplies it into the default
    // volume.
    musicVolumeRatio = ratio;
    if (!initialized)
    {
        return;
    }
    const float oldDefault = defaultVolume;
    defaultVolume = settings.audioSourceVolume * ratio;
    for (int group = 0; group < GROUPS_COUNT; ++group)
    {
        const PlaybackInfo& info = playbackInfos[static_cast<std::size_t>(group)];
        const float volume = Source(group, 0).Volume();
        // Settled groups jump to the new volume. A fading one keeps its relative progress: when
        // the default drops from 0.8 to 0.4, a fade at 0.2 moves to 0.2 * 0.4 / 0.8 = 0.1. From an
        // old default of 0 there is no progress to scale, so the volume is left to the fade.
        const bool fading = info.isUnMuting || info.playbackState == PlaybackState::Diminishing;
        if (!fading)
        {
            SetGroupVolume(group, defaultVolume);
        }
        else if (oldDefault > 0.0F)
        {
            SetGroupVolume(group, std::min(volume * defaultVolume / oldDefault, defaultVolume));
        }
    }
}

void MenuAudioManager::SetGroupVolume(int groupIndex, float volume)
{
    for (int unit = 0; unit < UNITS_COUNT; ++unit)
    {
        Source(groupIndex, unit).SetVolume(volume);
    }
}

// Moves a group one frame along its fade, reading unit 0 for both units, which works because they
// are set together. At a speed of 0.4 and a frame of 0.02 s the step is 0.008.
void MenuAudioManager::ProceedVolumeChange(int groupIndex, float deltaTime)
{
    PlaybackInfo& info = playbackInfos[static_cast<std::size_t>(groupIndex)];
    if (info.IsPlaying() && info.isUnMuting)
    {
        float volume = Source(groupIndex, 0).Volume() + unMuteSpeed * deltaTime;
        if (volume >= defaultVolume)
        {
            volume = defaultVolume;
            info.isUnMuting = false;
        }
        SetGroupVolume(groupIndex, volume);
    }
    else if (info.playbackState == PlaybackState::Diminishing)
    {
        float volume = Source(groupIndex, 0).Volume() - muteSpeed * deltaTime;
        // The fade-out ends here, also when the music volume is 0 and there is nothing left to
        // fade. Turning idle frees the group for the next piece and its clip for the cache trim.
        if (volume <= 0.0F)
        {
            info.playbackState = PlaybackState::Idle;
            ClearGroup(groupIndex);
            info.levelItem = nullptr;
            volume = 0.0F;
        }
        SetGroupVolume(groupIndex, volume);
    }
}

void MenuAudioManager::ScheduleOnSecondaryUnitIfNecessary(int groupIndex)
{
    PlaybackInfo& info = playbackInfos[static_cast<std::size_t>(groupIndex)];
    // Fading groups are not skipped: a fade that runs past the end of a pass still needs the next
    // one, or it would break off.
    if (info.playbackState == PlaybackState::Idle)
    {
        return;
    }
    // The scheduled source has begun to sound, so the two swap roles, and the checks below then
    // look at the new pass.
    if (info.secondaryScheduled && Source(groupIndex, info.SecondaryUnitIndex()).Position() > ZERO_THRESHOLD)
    {
        info.playingUnitIndex = info.SecondaryUnitIndex();
        info.secondaryScheduled = false;
        info.looped = true;
    }
    if (info.secondaryScheduled)
    {
        return;
    }
    const Engine::AudioSource& primary = Source(groupIndex, info.playingUnitIndex);
    Engine::AudioSource& secondary = Source(groupIndex, info.SecondaryUnitIndex());
    // Read once, so that the ratio and the remaining time below come from the same position.
    const double position = primary.Position();
    // The source that played the pass before may still sound its overlap.
    if (position / info.clipLogicalLength < TRACK_SCHEDULE_RATIO || secondary.IsPlaying())
    {
        return;
    }
    // From the position and the clock that the mixer published together: the next pass's first sample
    // lands on this pass's logical end exactly.
    const double remaining = info.clipLogicalLength - position;
    // With a logical length of 8 s, position 5 and clock 100, the next pass starts at 103. If a
    // long frame let the pass overrun its logical end, the remainder is negative and the next pass
    // starts right away.
    secondary.PlayScheduled(audio.ClockTime() + std::max(0.0, remaining));
    info.secondaryScheduled = true;
}

void MenuAudioManager::StartGlobalMute(float duration)
{
    if (!(duration > ZERO_THRESHOLD))
    {
        throw ArgumentOutOfRangeException("duration");
    }
    // Taken from the volume at this moment, so the fade lasts the full duration from wherever it
    // begins: 0.5 over 2 s falls by 0.25 per second. A second call during a fade starts anew from
    // the level reached.
    globalMuteSpeed = audio.GlobalVolume() / duration;
    globalMuteInProgress = true;
}

void MenuAudioManager::StopGlobalMute()
{
    globalMuteInProgress = false;
}

void MenuAudioManager::ProceedGlobalMute(float deltaTime)
{
    if (!globalMuteInProgress)
    {
        return;
    }
    const float volume = audio.GlobalVolume() - globalMuteSpeed * deltaTime;
    // A remainder this small is set to exactly 0, which also ends the fade.
    if (volume <= ZERO_THRESHOLD)
    {
        audio.SetGlobalVolume(0.0F);
        globalMuteInProgress = false;
    }
    else
    {
        audio.SetGlobalVolume(volume);
    }
}

void MenuAudioManager::UpdateRelativePulse()
{
    // Holds the last pulse before the first piece and after the playing group has faded out. While
    // a new piece waits for its clip, the fading one still drives the pulse.
    if (playingGroupIndex < 0 ||
        playbackInfos[static_cast<std::size_t>(playingGroupIndex)].playbackState == PlaybackState::Idle)
    {
        return;
    }
    const double now = Clock().GameTime();
    double elapsed = now - playingGroupStartTime;
    // A game clock that went back would give a negative phase, so the piece's pulse is counted
    // afresh from now.
    if (elapsed < 0.0)
    {
        playingGroupStartTime = now;
        elapsed = 0.0;
    }
    const double period = playingPulsePeriod;
    // The position within the current period: 5.3 s at a period of 2 leave 1.3, a phase of 0.65.
    // The division is done in double so that precision holds as the elapsed time grows.
    const auto phase = static_cast<float>(std::fmod(elapsed, period) / period);
    // If the last piece stopped at 0.6, the value rests there until the new phase has climbed from
    // 0 to 0.6. A high value such as 0.99 can be stepped over between two frames, so the wait also
    // ends once the piece has looped.
    if (pulseTransitioning)
    {
        // The scenery keeps its size until the new piece's pulse catches up with it.
        if (phase < relativePulse && !playbackInfos[static_cast<std::size_t>(playingGroupIndex)].looped)
        {
            return;
        }
        pulseTransitioning = false;
    }
    relativePulse = phase;
}

} // namespace Korvale::Tavrine::Menu::Audio
