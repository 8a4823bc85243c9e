/*
 * Swaps a level's music clips section by section: it collects the paths a section needs and has
 * the game audio manager load or unload the difference. The first section is loaded directly,
 * while a later one is checked and resolved at once and then worked off by a task over the
 * following frames. Both halves share the path lists, and loadingInProgress keeps another load
 * from refilling them while the task still walks them. Initialize has to come before either kind
 * of load.
 */
#include "game/scene/audio/GameAudioLoadManager.h"

#include "common/audio/AudioHandler.h"
#include "engine/core/AsyncOperation.h"
#include "game/level/LevelDefinition.h"
#include "game/level/LevelSection.h"
#include "game/scene/audio/GameAudioManager.h"
#include "library/utils/ExceptionUtils.h"

#include <algorithm>

namespace Korvale::Tavrine::Game::Scene::Audio
{

using Common::Audio::AudioHandler;

using Library::Utils::ArgumentOutOfRangeException;
using Library::Utils::ExceptionUtils;
using Library::Utils::InvalidOperationException;

GameAudioLoadManager::GameAudioLoadManager()
{
    // Up to 20 paths fit in each list before it has to grow.
    audioClipResourceCollection.reserve(INITIAL_CAPACITY);
    audioClipsToLoad.reserve(INITIAL_CAPACITY);
    audioClipsToUnload.reserve(INITIAL_CAPACITY);
}

void GameAudioLoadManager::Initialize(GameAudioManager* manager)
{
    ExceptionUtils::AssertArgumentNotNull(manager, "audioManager");
    audioManager = manager;
}

GameAudioManager& GameAudioLoadManager::RequireAudioManager() const
{
    if (audioManager == nullptr)
    {
        throw InvalidOperationException("The game audio load manager is not initialized.");
    }
    return *audioManager;
}

void GameAudioLoadManager::CollectTracks(int secionIndex, const Level::LevelDefinition& levelDefinition)
{
    const auto& sections = levelDefinition.levelSections;
    if (secionIndex < 0 || secionIndex >= static_cast<int>(sections.size()))
    {
        throw ArgumentOutOfRangeException("secionIndex");
    }
    // Cleared only after the index check, so a refused index leaves the previous collection as it
    // was.
    audioClipResourceCollection.clear();
    sections[static_cast<std::size_t>(secionIndex)]->CollectTracks(audioClipResourceCollection);
    // With three sections, index 1 takes the pre track of section 2, while index 2 is the last and
    // takes the level's post track.
    const bool last = secionIndex == static_cast<int>(sections.size()) - 1;
    const std::string_view following =
        last ? levelDefinition.postTrackResource
             : sections[static_cast<std::size_t>(secionIndex) + 1]->preTrackResource;
    // Compares the path text, so a following track that this section already uses is not listed
    // twice.
    if (std::find(audioClipResourceCollection.begin(), audioClipResourceCollection.end(), following) ==
        audioClipResourceCollection.end())
    {
        audioClipResourceCollection.push_back(following);
    }
}

void GameAudioLoadManager::LoadFirstSectionAudio(
    const std::shared_ptr<const Level::LevelDefinition>& levelDefinition)
{
    ExceptionUtils::AssertArgumentNotNull(levelDefinition, "levelDefinition");
    if (loadingInProgress)
    {
        throw InvalidOperationException(
            "Unable to load first section audio when some async loading already in progress.");
    }
    GameAudioManager& manager = RequireAudioManager();
    // Shared ownership keeps the path strings alive for as long as the lists view them.
    level = levelDefinition;
    CollectTracks(0, *levelDefinition);
    for (const auto& path : audioClipResourceCollection)
    {
        manager.LoadAudioClip(path);
    }
}

Engine::Task GameAudioLoadManager::LoadSectionAudioAsync(
    int sectionIndex, const std::shared_ptr<const Level::LevelDefinition>& levelDefinition,
    LoadingFinishedCallback loadingFinishedCallback, int sectionPreAudioSubIndex)
{
    // Checked here rather than in the task, so that a refused request fails its caller.
    ExceptionUtils::AssertArgumentNotNull(levelDefinition, "levelDefinition");
    ExceptionUtils::AssertArgumentNotNull(loadingFinishedCallback, "loadingFinishedCallback");
    if (loadingInProgress)
    {
        throw InvalidOperationException(
            "Unable to load section audio async when some async loading already in progress.");
    }
    GameAudioManager& manager = RequireAudioManager();
    loadingInProgress = true;
    try
    {
        level = levelDefinition;
        CollectTracks(sectionIndex, *levelDefinition);
        // With A, B and C loaded and B, C and D required, D is to be loaded and A unloaded; B and
        // C are left alone.
        manager.ResolveClipsLoadUnload(audioClipResourceCollection, audioClipsToLoad, audioClipsToUnload);
    }
    catch (...)
    {
        // No task exists yet to reset the flag, so without this every later request would be
        // refused.
        loadingInProgress = false;
        throw;
    }
    return RunSectionLoad(sectionLoadFrames, sectionIndex, std::move(loadingFinishedCallback),
                          sectionPreAudioSubIndex);
}

// The callback is taken by value, so the task's frame holds it across the waits. Clips are
// unloaded before new ones are loaded, which keeps the old and new sets from being in memory
// together.
Engine::Task GameAudioLoadManager::RunSectionLoad(Engine::TaskFramePool& /*frames*/, int sectionIndex,
                                                  LoadingFinishedCallback loadingFinishedCallback,
                                                  int sectionPreAudioSubIndex)
{
    // The caller has already been through RequireAudioManager, so the pointer is not null here.
    GameAudioManager& manager = *audioManager;
    try
    {
        // By then the previous section's last part has sounded its overlap and any brief replay ended.
        co_await Engine::WaitForSeconds{std::max(manager.GetBriefDuration(), AudioHandler::OVERLAP)};
        manager.StopPlayback(manager.GetOtherSubIndex(sectionPreAudioSubIndex));
        manager.ClearBriefNotFromPart(Level::PartCharacteristic::Pre(sectionIndex));
        for (std::size_t i = 0; i < audioClipsToUnload.size(); ++i)
        {
            manager.UnloadClip(audioClipsToUnload[i]);
            // Two frames pass after each clip, so unloading three clips spreads over six frames.
            co_await Engine::NextFrame{};
            co_await Engine::NextFrame{};
        }
        // They viewed the manager's paths of the clips let go of.
        audioClipsToUnload.clear();
        for (std::size_t i = 0; i < audioClipsToLoad.size(); ++i)
        {
            const std::string_view path = audioClipsToLoad[i];
            // Holding the operation here keeps it alive while the task waits on it.
            const auto load = manager.LoadAudioClipAsync(path);
            co_await Engine::WaitUntilDone{*load};
            // A failed load must not be reported to the planet as a loaded section.
            if (!manager.IsLoaded(path))
            {
                throw InvalidOperationException("Loaded audio resource '" + std::string(path) + "' is null.");
            }
            co_await Engine::NextFrame{};
            co_await Engine::NextFrame{};
        }
    }
    catch (...)
    {
        loadingInProgress = false;
        throw;
    }
    // Reset before the callback, which therefore sees no load in progress and cannot leave the
    // flag set by throwing.
    loadingInProgress = false;
    loadingFinishedCallback(sectionIndex);
}

} // namespace Korvale::Tavrine::Game::Scene::Audio
