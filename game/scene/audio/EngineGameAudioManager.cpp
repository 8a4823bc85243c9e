/*
 * Plays a level's music on two subs of three tracks each (back, left, right), with a brief replay
 * source per hand and one source for effects. Clips are loaded by path first; scheduling looks one
 * up, puts it on a source and starts it at a moment of the audio clock. Tick copies the source
 * positions and the clock into fields that the queries, the scheduling and the progress
 * calculation read. Progress follows the back track and is filled in between position changes by
 * one time buffer that both subs share. Initialize must come before Tick, scheduling, progress and
 * mute calls.
 */
#include "game/scene/audio/EngineGameAudioManager.h"

#include "common/audio/AudioHandler.h"
#include "common/stats/IStatsCollector.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/resources/ResourceManager.h"
#include "engine/scene/SceneObject.h"
#include "library/analytics/IAnalyticsTracker.h"
#include "library/logging/ILogger.h"
#include "library/logging/MessageFormat.h"
#include "library/utils/ExceptionUtils.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace Korvale::Tavrine::Game::Scene::Audio
{

using Common::Audio::AudioHandler;
namespace
{

using Library::Logging::MessageFormat;
using Library::Utils::ArgumentException;
using Library::Utils::ArgumentOutOfRangeException;
using Library::Utils::ExceptionUtils;
using Library::Utils::InvalidOperationException;

// In seconds. A position up to one millisecond counts as not started, which is how a source that
// is waiting for its scheduled start is told from one that sounds.
constexpr float ZERO_THRESHOLD = 0.001F;
constexpr std::array<AudioTrackType, 3> TRACK_TYPES = {AudioTrackType::Back, AudioTrackType::Left,
                                                       AudioTrackType::Right};
// The tracks that have a brief source. Back has none, so only these two need their brief
// countdowns run in ResolveMuteState.
constexpr std::array<AudioTrackType, 2> BEAT_TRACK_TYPES = {AudioTrackType::Left, AudioTrackType::Right};

// A number written the invariant way into a buffer of its own, so that formatting a message that
// nobody keeps costs no allocation.
class NumberText
{
public:
    // The shortest text that reads back as the same value.
    explicit NumberText(double value)
    {
        Write(std::to_chars(chars.data(), chars.data() + chars.size(), value));
    }
    explicit NumberText(float value)
    {
        Write(std::to_chars(chars.data(), chars.data() + chars.size(), value));
    }
    explicit NumberText(int value) { Write(std::to_chars(chars.data(), chars.data() + chars.size(), value)); }
    // With a fixed number of decimals.
    NumberText(double value, int decimals)
    {
        Write(std::to_chars(chars.data(), chars.data() + chars.size(), value, std::chars_format::fixed,
                            decimals));
    }

    // The view points into this object's buffer. A temporary passed in an argument list lives
    // until the call ends, which is long enough for the logger and the formatter; a stored view
    // would dangle.
    std::string_view View() const { return {chars.data(), size}; }

private:
    // When the text does not fit, it is left empty rather than cut short. This can happen with
    // fixed decimals: 1e60 with 2 decimals needs over 60 characters, and the buffer holds 48.
    void Write(std::to_chars_result result)
    {
        size = result.ec == std::errc{} ? static_cast<std::size_t>(result.ptr - chars.data()) : 0;
    }

    std::array<char, 48> chars{};
    std::size_t size = 0;
};

std::string Quoted(std::string_view before, std::string_view path, std::string_view after)
{
    std::string message;
    message.reserve(before.size() + path.size() + after.size());
    message.append(before).append(path).append(after);
    return message;
}

} // namespace

EngineGameAudioManager::EngineGameAudioManager(Engine::AudioSystem& audioSystem,
                                               Engine::ResourceManager& resourceManager, Settings settings,
                                               Library::Logging::ILogger& gameLogger,
                                               Library::Analytics::IAnalyticsTracker& tracker,
                                               Common::Stats::IStatsCollector& stats)
    : audio(audioSystem)
    , resources(resourceManager)
    , logger(gameLogger)
    , analyticsTracker(tracker)
    , statsCollector(stats)
    , audioSourceTemplate(std::move(settings.audioSourceTemplate))
    , fxAudioSourceTemplate(std::move(settings.fxAudioSourceTemplate))
    , mutedVolumeRatio(settings.mutedVolumeRatio)
    , briefNoteDuration(settings.briefNoteDuration)
    , completionTarget(std::make_shared<CompletionTarget>(CompletionTarget{this, &resourceManager, {}}))
{
    // Written as a negated range so that NaN is refused as well: both comparisons are false for
    // it, and the negation turns that into the exception.
    if (!(mutedVolumeRatio >= 0.0F && mutedVolumeRatio <= 1.0F))
    {
        throw ArgumentOutOfRangeException("mutedVolumeRatio", "The muted volume ratio must be within 0 … 1.");
    }
    if (!(briefNoteDuration >= 0.0F && std::isfinite(briefNoteDuration)))
    {
        throw ArgumentOutOfRangeException(
            "briefNoteDuration", "The brief note duration must be a finite number of seconds, 0 or more.");
    }
    // Room for a level's clips, so that loading them as its sections change allocates nothing.
    resources.ReserveCacheEntries(RESERVED_CLIPS, RESERVED_PATH_LENGTH);
    // Map nodes are made here under throwaway keys "0", "1" and so on, then extracted. An
    // extracted node keeps its memory and its key's reserved buffer, so KeepClip can rename it and
    // put it back without allocating.
    LoadedClips blanks;
    for (std::size_t i = 0; i < RESERVED_CLIPS; ++i)
    {
        std::string path = std::to_string(i);
        path.reserve(RESERVED_PATH_LENGTH);
        blanks.emplace(std::move(path), nullptr);
    }
    spareClips.reserve(RESERVED_CLIPS);
    while (!blanks.empty())
    {
        spareClips.push_back(blanks.extract(blanks.begin()));
    }
    loadRequests.reserve(RESERVED_LOADS);
    while (loadRequests.size() < RESERVED_LOADS)
    {
        AddLoadSlot();
    }
}

// Loads may still be running when the manager goes. Their callbacks share completionTarget, which
// outlives this object and tells them what to do, so the resource manager has to outlive those
// loads.
EngineGameAudioManager::~EngineGameAudioManager()
{
    // One path is copied per slot, idle slots included, so that the index a callback holds finds
    // its own path in this list once loadRequests is gone.
    completionTarget->abandonedPaths.reserve(loadRequests.size());
    for (const LoadRequest& slot : loadRequests)
    {
        completionTarget->abandonedPaths.push_back(slot.path);
    }
    // From here on, a completion releases its clip instead of calling into the destroyed manager.
    completionTarget->manager = nullptr;
    // The clips would otherwise stay in the resource manager's cache after the level is left.
    for (const auto& loaded : loadedAudioClips)
    {
        resources.Release(loaded.first);
    }
}

// Builds the sources and may run only once. With two subs the slots are 0 and 1 for Back, 2 and 3
// for Left, 4 and 5 for Right, 6 and 7 for the brief sources and 8 for effects.
void EngineGameAudioManager::Initialize()
{
    if (Initialized())
    {
        throw InvalidOperationException("The game audio manager is already initialized.");
    }
    AudioHandler::ResetGlobalVolume(audio);
    int slot = 0;
    for (const AudioTrackType type : TRACK_TYPES)
    {
        for (int sub = 0; sub < SUBS_COUNT; ++sub)
        {
            audioSources[static_cast<std::size_t>(sub)][Index(type)] =
                BuildSource(audioSourceTemplate, slot++);
        }
    }
    leftBriefAudioSource = BuildSource(audioSourceTemplate, slot++);
    rightBriefAudioSource = BuildSource(audioSourceTemplate, slot++);
    Engine::AudioSource* fx = BuildSource(fxAudioSourceTemplate, slot);
    for (int sub = 0; sub < SUBS_COUNT; ++sub)
    {
        for (const AudioTrackType type : TRACK_TYPES)
        {
            Info(sub, type) = PlaybackInfo(Source(sub, type).Volume());
        }
    }
    briefPlaybackInfo = {};
    // The effects source stays in a local until this point, so an exception from a BuildSource
    // call above leaves the member untouched.
    fxAudioSource = fx;
}

// Copies the template under the manager's own scene object and returns the audio source found on
// the copy. The slot number only sets the copy's local height, one unit per slot. An unset
// template or one without an audio source throws.
Engine::AudioSource* EngineGameAudioManager::BuildSource(const Engine::SceneTemplate& sourceTemplate,
                                                         int slot)
{
    if (!sourceTemplate.IsSet())
    {
        throw InvalidOperationException("The game audio manager needs its audio source templates.");
    }
    Engine::SceneObject& copy = sourceTemplate.Instantiate(Owner());
    copy.GetTransform().SetLocalPosition({0.0F, static_cast<float>(slot), 0.0F});
    auto* source = copy.GetComponent<Engine::AudioSource>();
    if (source == nullptr)
    {
        throw InvalidOperationException(
            Quoted("The audio source template '", sourceTemplate.Name(), "' holds no audio source."));
    }
    source->SetPan(0.0F);
    return source;
}

void EngineGameAudioManager::RequireInitialized() const
{
    if (!Initialized())
    {
        throw InvalidOperationException("The game audio manager is not initialized.");
    }
}

// Guards the array index: Source and Info use the sub number unchecked, so a public method has to
// call this first.
void EngineGameAudioManager::CheckSub(int audioSubIndex)
{
    if (audioSubIndex != 0 && audioSubIndex != 1)
    {
        throw ArgumentOutOfRangeException("audioSubIndex");
    }
}

// Needs a sub of 0 or 1 and a finished Initialize, since the stored pointer is dereferenced;
// neither is checked here.
Engine::AudioSource& EngineGameAudioManager::Source(int audioSubIndex, AudioTrackType type) const
{
    return *audioSources[static_cast<std::size_t>(audioSubIndex)][Index(type)];
}

PlaybackInfo& EngineGameAudioManager::Info(int audioSubIndex, AudioTrackType type)
{
    return playbackInfo[static_cast<std::size_t>(audioSubIndex)][Index(type)];
}

const PlaybackInfo& EngineGameAudioManager::Info(int audioSubIndex, AudioTrackType type) const
{
    return playbackInfo[static_cast<std::size_t>(audioSubIndex)][Index(type)];
}

// Whatever is not Left gets the right hand's source, so Back has to be refused beforehand, as
// PlayBrief does.
Engine::AudioSource& EngineGameAudioManager::BriefSource(AudioTrackType type) const
{
    return type == AudioTrackType::Left ? *leftBriefAudioSource : *rightBriefAudioSource;
}

BriefPlaybackInfo& EngineGameAudioManager::BriefInfoOf(AudioTrackType type)
{
    return briefPlaybackInfo[type == AudioTrackType::Left ? 0 : 1];
}

// Takes the snapshot that the other methods work from until the next call. GetSubProgress uses the
// difference between a track's old and new time, so it belongs once after each Tick: a second call
// would take the same audio change out of the buffer twice.
void EngineGameAudioManager::Tick()
{
    RequireInitialized();
    for (int sub = 0; sub < SUBS_COUNT; ++sub)
    {
        for (const AudioTrackType type : TRACK_TYPES)
        {
            Info(sub, type).Update(Source(sub, type).Position());
        }
    }
    dspTime = audio.ClockTime();
}

// Loading

std::shared_ptr<const Engine::AudioClip>
EngineGameAudioManager::GetAudioClip(std::string_view resourcePath) const
{
    // A clip that is still loading is not in this map, so it gives null just like an unknown path;
    // Schedule turns that null into an exception.
    const auto found = loadedAudioClips.find(resourcePath);
    return found != loadedAudioClips.end() ? found->second : nullptr;
}

float EngineGameAudioManager::GetAudioClipLogicalLength(std::string_view resourcePath,
                                                        AudioTrackType type) const
{
    const auto found = loadedAudioClips.find(resourcePath);
    return AudioHandler::GetLogicalAudioClipLength(
        found != loadedAudioClips.end() ? found->second.get() : nullptr, type);
}

bool EngineGameAudioManager::IsLoaded(std::string_view resourcePath) const
{
    ExceptionUtils::AssertArgumentNotNullOrEmpty(resourcePath, "resourcePath");
    return loadedAudioClips.contains(resourcePath);
}

bool EngineGameAudioManager::IsBeingLoaded(std::string_view resourcePath) const
{
    ExceptionUtils::AssertArgumentNotNullOrEmpty(resourcePath, "resourcePath");
    // The id has to be tested along with the path, because an idle slot keeps the path of its last
    // load.
    return std::any_of(loadRequests.begin(), loadRequests.end(),
                       [resourcePath](const LoadRequest& slot)
                       { return slot.id != 0 && slot.path == resourcePath; });
}

// Shared by both ways of loading, so a path can be neither loaded twice nor requested while an
// earlier request for it is pending. KeepClip relies on this.
void EngineGameAudioManager::CheckCanLoad(std::string_view resourcePath) const
{
    ExceptionUtils::AssertArgumentNotNullOrEmpty(resourcePath, "resourcePath");
    if (IsLoaded(resourcePath))
    {
        throw InvalidOperationException(
            Quoted("Unable to load resource '", resourcePath, "' - already loaded."));
    }
    if (IsBeingLoaded(resourcePath))
    {
        throw InvalidOperationException(
            Quoted("Unable to load resource '", resourcePath, "' - loading in progress."));
    }
}

// Nothing is recorded until the clip has arrived, so after a failure the path still counts as
// unloaded and can be tried again.
void EngineGameAudioManager::LoadAudioClip(std::string_view resourcePath)
{
    CheckCanLoad(resourcePath);
    auto clip = resources.Load<Engine::AudioClip>(resourcePath);
    if (!clip)
    {
        throw InvalidOperationException(Quoted("Loaded audio resource '", resourcePath, "' is null."));
    }
    KeepClip(resourcePath, std::move(clip));
}

// Stores the clip in a spare map node, or in a newly allocated entry once the spares are used up.
// The path must not be in the map yet: inserting under an existing key would keep the old clip and
// drop this one.
void EngineGameAudioManager::KeepClip(std::string_view resourcePath,
                                      std::shared_ptr<const Engine::AudioClip> clip)
{
    if (spareClips.empty())
    {
        loadedAudioClips.emplace(std::string(resourcePath), std::move(clip));
        return;
    }
    LoadedClips::node_type entry = std::move(spareClips.back());
    spareClips.pop_back();
    // A node's key may be changed only while the node is outside the map. Assigning reuses the
    // reserved buffer, so a path that fits in it costs no allocation.
    entry.key().assign(resourcePath);
    entry.mapped() = std::move(clip);
    loadedAudioClips.insert(std::move(entry));
}

std::shared_ptr<const Engine::IAsyncOperation>
EngineGameAudioManager::LoadAudioClipAsync(std::string_view resourcePath)
{
    CheckCanLoad(resourcePath);
    LoadRequest& slot = FreeLoadSlot();
    // A non-zero id marks the slot as busy. It is set with the path before the load starts, so
    // that a completion finds a pending slot however early it comes.
    slot.id = ++lastLoadRequestId;
    slot.path.assign(resourcePath);
    try
    {
        resources.LoadAsync(slot.request, resourcePath);
    }
    catch (...)
    {
        // Without this the path would count as loading forever: it could be neither loaded nor
        // unloaded, and ResolveClipsLoadUnload would keep throwing.
        slot.id = 0;
        throw;
    }
    return slot.request;
}

// Takes the first slot that is idle and whose request nobody else holds, and adds one beyond the
// reserve if there is none.
EngineGameAudioManager::LoadRequest& EngineGameAudioManager::FreeLoadSlot()
{
    for (LoadRequest& slot : loadRequests)
    {
        // A caller that still holds the last load's request keeps seeing that load.
        if (slot.id == 0 && slot.request.use_count() == 1)
        {
            return slot;
        }
    }
    return AddLoadSlot();
}

// The callback is made once per slot and reused for each of its loads. It captures the slot's
// index and the shared target rather than the slot or the manager, so slots must never be removed
// or reordered.
EngineGameAudioManager::LoadRequest& EngineGameAudioManager::AddLoadSlot()
{
    const std::size_t index = loadRequests.size();
    LoadRequest& slot = loadRequests.emplace_back();
    slot.path.reserve(RESERVED_PATH_LENGTH);
    std::string requestPath;
    requestPath.reserve(RESERVED_PATH_LENGTH);
    slot.request = std::make_shared<AudioClipRequest>(
        std::move(requestPath),
        [target = completionTarget, index](const std::shared_ptr<const Engine::AudioClip>& asset)
        {
            // The manager is gone, so nobody will unload this clip; it is released here or it
            // would stay in the resource manager's cache.
            if (target->manager == nullptr)
            {
                target->resources->Release(target->abandonedPaths[index]);
                return;
            }
            target->manager->CompleteLoading(index, asset);
        });
    return slot;
}

void EngineGameAudioManager::CompleteLoading(std::size_t slot,
                                             const std::shared_ptr<const Engine::AudioClip>& asset)
{
    // Completions run from the engine's main-thread queue: a failure thrown there would end the whole
    // frame loop. It is logged and reported instead, and the clip stays unloaded for the caller to see.
    try
    {
        HandleLoadingCompleted(slot, asset);
    }
    catch (const std::exception& failure)
    {
        logger.LogException("Audio clip loading failed.", failure);
        analyticsTracker.ReportException(failure);
    }
}

void EngineGameAudioManager::HandleLoadingCompleted(std::size_t slot,
                                                    const std::shared_ptr<const Engine::AudioClip>& asset)
{
    LoadRequest& pending = loadRequests[slot];
    if (pending.id == 0)
    {
        throw InvalidOperationException("Loading completed unexpected.");
    }
    const std::string& path = pending.path;
    if (loadedAudioClips.contains(path))
    {
        throw InvalidOperationException(Quoted("Unable to process loading completed of resource '", path,
                                               "' - resource already loaded."));
    }
    // Freed before the asset is looked at, so that a load which brought no clip stops counting as
    // pending and the path can be requested again.
    pending.id = 0;
    if (!asset)
    {
        throw InvalidOperationException(Quoted("Unable to process loading completed of audio resource '",
                                               path, "' - invalid asset result."));
    }
    // The scene object is already destroyed, so the clip is handed back rather than kept for
    // sources that are no longer of use.
    if (Owner().IsDestroyed())
    {
        resources.Release(path);
        return;
    }
    KeepClip(path, asset);
}

// Gives the clip back to the resource manager and keeps the emptied map node for a later load. The
// path passed in may be a view of the map's own key, as ResolveClipsLoadUnload hands out; after
// this call such a view must not be read, because the node is freed or its key overwritten by the
// next KeepClip.
void EngineGameAudioManager::UnloadClip(std::string_view resourcePath)
{
    // Asked first: a clip that is being loaded is not loaded yet either, and this is what is wrong.
    if (IsBeingLoaded(resourcePath))
    {
        throw InvalidOperationException(
            Quoted("Unable to unload resource '", resourcePath, "' - loading in progress."));
    }
    const auto loaded = loadedAudioClips.find(resourcePath);
    if (loaded == loadedAudioClips.end())
    {
        throw InvalidOperationException(
            Quoted("Unable to unload audio resource '", resourcePath, "' - resource not loaded."));
    }
    resources.Release(resourcePath);
    LoadedClips::node_type entry = loadedAudioClips.extract(loaded);
    // A spare node must not keep the clip alive.
    entry.mapped().reset();
    // Staying within the capacity means this list never reallocates. Entries that KeepClip
    // allocated beyond the reserve find it full and are simply freed.
    if (spareClips.size() < spareClips.capacity())
    {
        spareClips.push_back(std::move(entry));
    }
}

void EngineGameAudioManager::ResolveClipsLoadUnload(const std::vector<std::string_view>& reqClips,
                                                    std::vector<std::string_view>& clipsToLoad,
                                                    std::vector<std::string_view>& clipsToUnload) const
{
    // A clip that is still loading is not in the map, so the comparison below would list it to be
    // loaded a second time.
    if (std::any_of(loadRequests.begin(), loadRequests.end(),
                    [](const LoadRequest& slot) { return slot.id != 0; }))
    {
        throw InvalidOperationException(
            "Loading has to be finished when resolving next clips load / unload.");
    }
    clipsToLoad.clear();
    clipsToUnload.clear();
    // The two loops compare the lists both ways: with A and B required and B and C loaded, A is to
    // be loaded and C to be unloaded. A path required twice is listed twice, and loading it again
    // would throw, so the caller should pass each path once.
    for (const auto& required : reqClips)
    {
        if (!loadedAudioClips.contains(required))
        {
            clipsToLoad.push_back(required);
        }
    }
    for (const auto& loaded : loadedAudioClips)
    {
        if (std::find(reqClips.begin(), reqClips.end(), loaded.first) == reqClips.end())
        {
            // This view points at the map's key and holds only until that clip is unloaded.
            clipsToUnload.push_back(loaded.first);
        }
    }
}

// State queries

bool EngineGameAudioManager::IsScheduledUnsafe(int audioSubIndex, AudioTrackType type) const
{
    CheckSub(audioSubIndex);
    RequireInitialized();
    // The time is from the last Tick but IsPlaying is asked now, so a source that has started to
    // sound since then is still reported as scheduled until the next Tick.
    return Info(audioSubIndex, type).time <= ZERO_THRESHOLD && Source(audioSubIndex, type).IsPlaying();
}

bool EngineGameAudioManager::IsScheduledUnsafe(int audioSubIndex) const
{
    return std::any_of(TRACK_TYPES.begin(), TRACK_TYPES.end(),
                       [this, audioSubIndex](AudioTrackType type)
                       { return IsScheduledUnsafe(audioSubIndex, type); });
}

bool EngineGameAudioManager::IsPlaying(int audioSubIndex, AudioTrackType type) const
{
    CheckSub(audioSubIndex);
    // Goes by the last Tick's position alone: a source waiting for its start is not playing yet.
    return Info(audioSubIndex, type).time > ZERO_THRESHOLD;
}

bool EngineGameAudioManager::IsPlaying(int audioSubIndex) const
{
    return std::any_of(TRACK_TYPES.begin(), TRACK_TYPES.end(),
                       [this, audioSubIndex](AudioTrackType type) { return IsPlaying(audioSubIndex, type); });
}

bool EngineGameAudioManager::IsPlayingLogical(int, AudioTrackType, float clipTime,
                                              float clipLogicalLength) const
{
    // The start is exclusive and the end inclusive: with a logical length of 8 seconds, 0.001 is
    // outside, 8.0 inside and 8.01 outside, even if the file itself still has a tail to play.
    return clipTime > ZERO_THRESHOLD && clipTime <= clipLogicalLength;
}

bool EngineGameAudioManager::IsPlayingLogical(int audioSubIndex, AudioTrackType type) const
{
    CheckSub(audioSubIndex);
    RequireInitialized();
    const auto& clip = Source(audioSubIndex, type).Clip();
    if (!clip)
    {
        return false;
    }
    return IsPlayingLogical(audioSubIndex, type, Info(audioSubIndex, type).time,
                            AudioHandler::GetLogicalAudioClipLength(clip.get(), type));
}

bool EngineGameAudioManager::IsPlayingLogical(int audioSubIndex) const
{
    return std::any_of(TRACK_TYPES.begin(), TRACK_TYPES.end(),
                       [this, audioSubIndex](AudioTrackType type)
                       { return IsPlayingLogical(audioSubIndex, type); });
}

// Scheduling

void EngineGameAudioManager::PlayScheduled(AudioTrackType type, int audioSubIndex,
                                           std::string_view clipResourcePath, float delay)
{
    // This entry point takes a float delay. PlaySchelduledAfter calls Schedule directly instead,
    // to keep its remaining time in double precision.
    Schedule(type, audioSubIndex, clipResourcePath, delay);
}

// Runs every check before it touches the source, so a refused call leaves the playback as it was.
// The start is counted from the clock of the last Tick: at 120.5 a delay of 0.25 gives 120.75.
// Tracks scheduled with the same delay between two Ticks therefore get exactly equal starts, which
// AnalyzeSynchronicity depends on.
void EngineGameAudioManager::Schedule(AudioTrackType type, int audioSubIndex,
                                      std::string_view clipResourcePath, double delay)
{
    CheckSub(audioSubIndex);
    RequireInitialized();
    const auto clip = GetAudioClip(clipResourcePath);
    if (!clip)
    {
        throw ArgumentException("Clip not loaded.", "clipResourcePath");
    }
    // The negated form also refuses NaN, which would otherwise become a meaningless start time.
    if (!(delay >= 0.0))
    {
        throw ArgumentOutOfRangeException("delay");
    }
    logger.LogFormat("Scheduling audio type: '{0}', sub: '{1}', clip: '{2}', delay: '{3}', dps: '{4}'",
                     {ToString(type), NumberText(audioSubIndex).View(), clipResourcePath,
                      NumberText(delay).View(), NumberText(dspTime).View()});
    if (IsScheduledUnsafe(audioSubIndex, type))
    {
        throw InvalidOperationException("Unable to schedule play - sub '" + std::to_string(audioSubIndex) +
                                        "' already scheduled.");
    }
    if (IsPlaying(audioSubIndex, type))
    {
        throw InvalidOperationException("Unable to schedule play - sub '" + std::to_string(audioSubIndex) +
                                        "' currently playing.");
    }
    Engine::AudioSource& source = Source(audioSubIndex, type);
    PlaybackInfo& info = Info(audioSubIndex, type);
    source.Stop();
    source.SetClip(clip);
    info.ResetPlayback(dspTime + delay);
    logger.LogFormat("Scheduled for: '{0}' (DSP: '{1}')",
                     {NumberText(info.scheduledStart).View(), NumberText(dspTime).View()});
    // The engine takes scheduled starts while the output is paused; they wait with the clock.
    source.PlayScheduled(info.scheduledStart);
}

void EngineGameAudioManager::PlaySchelduledAfter(AudioTrackType type, int audioSubIndex,
                                                 std::string_view clipResourcePath)
{
    CheckSub(audioSubIndex);
    const int other = GetOtherSubIndex(audioSubIndex);
    // A sub that has not started has no position to count from, and the time left in its clip
    // would leave out the wait before its own start.
    if (IsScheduledUnsafe(other, AudioTrackType::Back))
    {
        throw InvalidOperationException("Unable to schedule after when the other sub is also scheduled.");
    }
    if (IsPlayingLogical(other, AudioTrackType::Back))
    {
        // From the positions as the mixer published them, in double precision: the next part's first
        // sample lands on the other back track's logical end exactly.
        const double remaining = AudioHandler::GetPreciseLogicalAudioClipLength(
                                     Source(other, AudioTrackType::Back).Clip().get(), AudioTrackType::Back) -
                                 Info(other, AudioTrackType::Back).preciseTime;
        // A position exactly on the logical end still counts as logically playing but leaves
        // nothing to wait for, so it takes the fixed delay below. Otherwise, with a logical length
        // of 16 and a position of 15.25, the next part starts in 0.75 seconds.
        if (remaining > 0.0)
        {
            Schedule(type, audioSubIndex, clipResourcePath, remaining);
            return;
        }
    }
    // There is no running music to join, so the time estimated for it is dropped. On the path
    // above the buffer is left alone, because the other sub still needs it for its own progress.
    progressTimeBuffer.Reset();
    Schedule(type, audioSubIndex, clipResourcePath, AFTER_NA_DELAY);
}

void EngineGameAudioManager::StopPlayback(AudioTrackType type, int audioSubIndex)
{
    Engine::AudioSource& source = Source(audioSubIndex, type);
    // Only the source is stopped. The playback info keeps its last time, so IsPlaying may stay
    // true, and Schedule refuse the sub, until the next Tick reads the position again.
    source.Stop();
    source.SetClip(nullptr);
}

void EngineGameAudioManager::StopPlayback(int audioSubIndex)
{
    CheckSub(audioSubIndex);
    RequireInitialized();
    for (const AudioTrackType type : TRACK_TYPES)
    {
        StopPlayback(type, audioSubIndex);
    }
}

void EngineGameAudioManager::StopPlayback()
{
    for (int sub = 0; sub < SUBS_COUNT; ++sub)
    {
        StopPlayback(sub);
    }
}

// Progress

float EngineGameAudioManager::GetSubProgress(int audioSubIndex, float oldProgress, float deltaGameTime,
                                             bool& subFinished)
{
    CheckSub(audioSubIndex);
    RequireInitialized();
    AnalyzeSynchronicity(audioSubIndex);
    PlaybackInfo& info = Info(audioSubIndex, AudioTrackType::Back);
    const Engine::AudioClip* clip = Source(audioSubIndex, AudioTrackType::Back).Clip().get();
    const float length = AudioHandler::GetLogicalAudioClipLength(clip, AudioTrackType::Back);
    statsCollector.ReportRawAudioChange(info.oldTime, info.time, deltaGameTime);
    // A finished sub stays finished and goes on returning its full length until its playback info
    // is reset.
    if (info.finished)
    {
        return FinishSubProgress(info, length, oldProgress, deltaGameTime, subFinished);
    }
    ResolveAudioProgress(info, AudioHandler::GetRawAudioClipLength(clip, AudioTrackType::Back), deltaGameTime,
                         oldProgress);
    // A frame that held past the clip's whole tail finds it played to its end and back at 0: the part
    // is over, however little of the tail the frames before saw.
    if (info.time == 0.0F && info.oldTime > 0.0F)
    {
        return FinishSubProgress(info, length, oldProgress, deltaGameTime, subFinished);
    }
    // A time of 0 is let through because the clip may not have started yet; the lines below deal
    // with it. Otherwise falling behind the last progress is an error, as notes already passed
    // would come up again.
    if (info.time != 0.0F && info.time + progressTimeBuffer.time < oldProgress)
    {
        throw InvalidOperationException(MessageFormat::Fill(
            "Progress of audio clip should not decrease (old: {0}, new: {1}).",
            {NumberText(oldProgress).View(), NumberText(info.time + progressTimeBuffer.time).View()}));
    }
    // The last known audio position plus the game time estimated since then.
    const float clipTime = info.time + progressTimeBuffer.time;
    if (!IsPlayingLogical(audioSubIndex, AudioTrackType::Back, clipTime, length))
    {
        // Either the logical end has been passed, or progress had begun and the time is back at
        // the start; both mean that the part is over.
        if (clipTime > length || oldProgress > ZERO_THRESHOLD)
        {
            return FinishSubProgress(info, length, oldProgress, deltaGameTime, subFinished);
        }
        // A clip scheduled long enough ago that never played counts as played.
        if (!IsScheduledUnsafe(audioSubIndex, AudioTrackType::Back) &&
            dspTime > info.scheduledStart + static_cast<double>(length * 0.95F) && info.time == 0.0F)
        {
            return FinishSubProgress(info, length, oldProgress, deltaGameTime, subFinished);
        }
    }
    statsCollector.ReportAudioChange(oldProgress, clipTime, deltaGameTime);
    subFinished = false;
    return clipTime;
}

// Ends the part at exactly its logical length, whatever the overshoot: a clip time of 8.02 in a
// part of 8 seconds is returned as 8. It also empties the time buffer, which the other sub shares,
// so that the next part does not inherit an estimate from this one.
float EngineGameAudioManager::FinishSubProgress(PlaybackInfo& info, float length, float oldProgress,
                                                float deltaGameTime, bool& subFinished)
{
    statsCollector.ReportAudioChange(oldProgress, length, deltaGameTime);
    progressTimeBuffer.time = 0.0F;
    progressTimeBuffer.timeToIgnore = 0.0F;
    info.finished = true;
    subFinished = true;
    return length;
}

// Keeps progress smooth although the audio position moves in steps. Frames add their game time to
// the buffer, and a step takes its own size out again. Two frames of 0.016 without a step leave
// 0.032; a third with a step of 0.040 raises that to 0.048 and then lowers it to 0.008. Progress
// has moved by 0.048 in all, the same as game time.
void EngineGameAudioManager::ResolveAudioProgress(const PlaybackInfo& info, float rawLength,
                                                  float deltaGameTime, float oldProgress)
{
    ProgressTimeBuffer& buffer = progressTimeBuffer;
    // While waiting, no game time is added, so progress stands still until the audio position
    // moves again.
    if (!buffer.watingForAudio)
    {
        // Uses up the time to ignore before the buffer grows again. With 0.05 to ignore and frames
        // of 0.016, three frames add nothing and leave 0.002, and the fourth adds 0.014.
        if (deltaGameTime < buffer.timeToIgnore)
        {
            buffer.timeToIgnore -= deltaGameTime;
        }
        else
        {
            buffer.IncrementTime(deltaGameTime - buffer.timeToIgnore);
            buffer.timeToIgnore = 0.0F;
        }
    }
    float change = 0.0F;
    if (info.time > info.oldTime)
    {
        change = info.time - info.oldTime;
    }
    else if (info.time < info.oldTime)
    {
        // The clip played to its end and the position went back to 0.
        if (info.time != 0.0F)
        {
            throw InvalidOperationException(
                "Unexpected audio time change - new time should not be < old time.");
        }
        // What was left of the file counts as played: a raw length of 10 and an old time of 9.97
        // give 0.03. The raw length is used because the position runs through the whole file,
        // beyond the logical end.
        change = rawLength - info.oldTime;
    }
    if (change > 0.0F)
    {
        buffer.watingForAudio = false;
        buffer.DecrementTime(change);
        // Lifts a tiny step back over the last progress. With an old progress of 3.2, a time of
        // 3.15 and a buffer of 0.0495, the sum is 3.1995; the extra 0.001 makes it 3.2005. A
        // larger step back is not covered and throws in GetSubProgress.
        if (info.time + buffer.time < oldProgress)
        {
            buffer.time += 0.001F;
        }
        if (buffer.time >= TIME_BUFFER_TEMP_THRESHOLD)
        {
            // The estimate is well ahead even after the step, so as much game time as it is ahead
            // will be skipped to let the audio catch up.
            buffer.timeToIgnore = buffer.time;
        }
    }
    // The estimate has run too far ahead of the audio, so it is halted until the position changes.
    // The halt applies each time, the report only the first time.
    if (buffer.time >= TIME_BUFFER_THRESHOLD)
    {
        buffer.watingForAudio = true;
        if (!bufferThresholdErrorReported)
        {
            bufferThresholdErrorReported = true;
            analyticsTracker.ReportArbitraryError(
                MessageFormat::Fill("Progress buffer error threshold: {0:f2}",
                                    {NumberText(static_cast<double>(buffer.time), 2).View()}));
        }
    }
}

void EngineGameAudioManager::AnalyzeSynchronicity(int audioSubIndex)
{
    // One report is enough; after it the tracks are no longer compared.
    if (sychronicityErrorReported)
    {
        return;
    }
    const PlaybackInfo& back = Info(audioSubIndex, AudioTrackType::Back);
    const PlaybackInfo& left = Info(audioSubIndex, AudioTrackType::Left);
    const PlaybackInfo& right = Info(audioSubIndex, AudioTrackType::Right);
    // Times are comparable only if the three tracks were given the very same start and all of them
    // are within their logical lengths. The exact comparison of the starts works because Schedule
    // adds equal delays to the same clock value.
    if (back.scheduledStart != left.scheduledStart || back.scheduledStart != right.scheduledStart ||
        !IsPlayingLogical(audioSubIndex, AudioTrackType::Back) ||
        !IsPlayingLogical(audioSubIndex, AudioTrackType::Left) ||
        !IsPlayingLogical(audioSubIndex, AudioTrackType::Right))
    {
        return;
    }
    const float leftDifference = std::abs(back.time - left.time);
    const float rightDifference = std::abs(back.time - right.time);
    if (leftDifference >= SYNCH_ERROR_THRESHOLD)
    {
        ReportSynchronicityError("left", leftDifference);
    }
    else if (rightDifference >= SYNCH_ERROR_THRESHOLD)
    {
        ReportSynchronicityError("right", rightDifference);
    }
}

void EngineGameAudioManager::ReportSynchronicityError(std::string_view id, float difference)
{
    sychronicityErrorReported = true;
    const std::string message = MessageFormat::Fill(
        "Clip synch error ({0}): {1:f3} sec", {id, NumberText(static_cast<double>(difference), 3).View()});
    logger.LogError(message);
    analyticsTracker.ReportArbitraryError(message);
}

// Mute, unmute and brief replays

void EngineGameAudioManager::ApplyVolume(int audioSubIndex, AudioTrackType type)
{
    const PlaybackInfo& info = Info(audioSubIndex, type);
    // A track is quiet for either of two reasons: its hand is muted, or a brief replay is sounding
    // in its place. Quiet is a share of the default volume, not silence: 0.8 with a ratio of 0.25
    // gives 0.2.
    const bool audible = !info.muted && info.timeToWakeFromBriefMute <= 0.0F;
    Source(audioSubIndex, type)
        .SetVolume(audible ? info.defaultVolume : info.defaultVolume * mutedVolumeRatio);
}

// Mutes the track on both subs, so that a part already scheduled on the other one starts muted
// too. Returns false if both were muted before. A brief replay that is under way plays on.
bool EngineGameAudioManager::Mute(AudioTrackType type)
{
    RequireInitialized();
    bool changed = false;
    for (int sub = 0; sub < SUBS_COUNT; ++sub)
    {
        PlaybackInfo& info = Info(sub, type);
        if (!info.muted)
        {
            info.muted = true;
            ApplyVolume(sub, type);
            changed = true;
        }
    }
    return changed;
}

bool EngineGameAudioManager::Unmute(AudioTrackType type, BriefInfo briefInfo)
{
    RequireInitialized();
    bool changed = false;
    for (int sub = 0; sub < SUBS_COUNT; ++sub)
    {
        PlaybackInfo& info = Info(sub, type);
        // A sub that is already unmuted is passed over, so a repeated call does not start the
        // replay again.
        if (!info.muted)
        {
            continue;
        }
        info.muted = false;
        if (briefInfo.playBrief && sub == briefInfo.briefAudioSubIndex)
        {
            PlayBrief(type, briefInfo);
            // Set before ApplyVolume, which then keeps this track quiet while the replay sounds.
            // The other sub gets its full volume at once.
            info.timeToWakeFromBriefMute = briefNoteDuration;
        }
        ApplyVolume(sub, type);
        changed = true;
    }
    return changed;
}

// Plays the excerpt on the hand's own brief source, using the clip that the sub's track currently
// holds, so that track must still have its clip. A replay already running on this source is cut
// off.
void EngineGameAudioManager::PlayBrief(AudioTrackType type, const BriefInfo& briefInfo)
{
    if (type != AudioTrackType::Left && type != AudioTrackType::Right)
    {
        throw ArgumentException("Invalid brief source type.", "type");
    }
    const auto& clip = Source(briefInfo.briefAudioSubIndex, type).Clip();
    if (!clip)
    {
        throw InvalidOperationException("Brief playback error - clip to play not available.");
    }
    Engine::AudioSource& brief = BriefSource(type);
    brief.Stop();
    if (brief.Clip() != clip)
    {
        brief.SetClip(clip);
    }
    brief.SetPosition(briefInfo.briefTime);
    brief.Play();
    // The replay gets the same duration as the countdown Unmute gives to the track, so
    // ResolveMuteState ends the one and wakes the other in the same call.
    BriefInfoOf(type) = {briefInfo.clipOriginPart, briefNoteDuration};
}

// Counts down the replays first and the quieted tracks second, so that a replay has stopped before
// its track returns to full volume.
void EngineGameAudioManager::ResolveMuteState(float deltaTime)
{
    RequireInitialized();
    for (const AudioTrackType type : BEAT_TRACK_TYPES)
    {
        BriefPlaybackInfo& brief = BriefInfoOf(type);
        // Testing before and after the subtraction makes the stop happen once, on the call that
        // crosses zero: 0.2 left with steps of 0.15 becomes 0.05, then falls below 0 and stops.
        if (brief.timeToStop > 0.0F)
        {
            brief.timeToStop -= deltaTime;
            if (brief.timeToStop <= 0.0F)
            {
                BriefSource(type).Stop();
            }
        }
    }
    for (int sub = 0; sub < SUBS_COUNT; ++sub)
    {
        for (const AudioTrackType type : BEAT_TRACK_TYPES)
        {
            PlaybackInfo& info = Info(sub, type);
            if (info.timeToWakeFromBriefMute > 0.0F)
            {
                info.timeToWakeFromBriefMute -= deltaTime;
                if (info.timeToWakeFromBriefMute <= 0.0F)
                {
                    // The volume is worked out anew instead of simply raised, because the hand may
                    // have been muted again during the replay and must then stay quiet.
                    ApplyVolume(sub, type);
                }
            }
        }
    }
}

void EngineGameAudioManager::ClearBriefNotFromPart(Level::PartCharacteristic part)
{
    // Undefined marks a brief source that has nothing to replay, so it cannot name the part to be
    // kept.
    if (part == Level::PartCharacteristic::Undefined())
    {
        throw ArgumentException("ClearBriefNotFromPart cannot have undefined part.", "part");
    }
    RequireInitialized();
    for (const AudioTrackType type : BEAT_TRACK_TYPES)
    {
        BriefPlaybackInfo& brief = BriefInfoOf(type);
        // A replay from the given part may sound on to its end.
        if (brief.clipOriginPart == part)
        {
            continue;
        }
        Engine::AudioSource& source = BriefSource(type);
        source.Stop();
        source.SetClip(nullptr);
        // Back to an undefined part with no time left, so ResolveMuteState has nothing more to
        // stop. The track's own countdown is not touched and still wakes it at its time.
        brief = {};
    }
}

// The caller brings the clip itself; it need not be among the clips loaded here by path, and
// muting a track does not affect it.
void EngineGameAudioManager::PlaySfx(std::shared_ptr<const Engine::AudioClip> audioClip)
{
    ExceptionUtils::AssertArgumentNotNull(audioClip, "audioClip");
    RequireInitialized();
    fxAudioSource->PlayOnce(std::move(audioClip));
}

} // namespace Korvale::Tavrine::Game::Scene::Audio
