#pragma once

// Keeps only the music of the section being played in memory: the first section's clips are loaded at
// scene start, and each later section's while its pre track plays, after the clips it no longer needs
// have been let go of. It reaches the audio only through the game audio manager. A section's change
// allocates nothing: its lists view the level's paths, and its task's frame has a block of its own.

#include "engine/core/Task.h"
#include "engine/core/TaskFramePool.h"
#include "engine/scene/Component.h"

#include <functional>
#include <memory>
#include <string_view>
#include <vector>

namespace Korvale::Tavrine::Game::Level
{
struct LevelDefinition;
}

namespace Korvale::Tavrine::Game::Scene::Audio
{

class GameAudioManager;

class GameAudioLoadManager final : public Engine::Component
{
public:
    static constexpr std::size_t INITIAL_CAPACITY = 20;
    // Bytes for the frame of a section's loading task.
    static constexpr std::size_t SECTION_LOAD_FRAME_SIZE = 1024;

    using LoadingFinishedCallback = std::function<void(int sectionIndex)>;

    GameAudioLoadManager();

    void Initialize(GameAudioManager* audioManager);

    // The section's pre track, each verse's back, left and right tracks, then the next section's pre
    // track or, after the last section, the level's post track; each path once, viewing the level's.
    void CollectTracks(int secionIndex, const Level::LevelDefinition& levelDefinition);
    // Loads section 0's clips one after the other.
    void LoadFirstSectionAudio(const std::shared_ptr<const Level::LevelDefinition>& levelDefinition);
    // Checks the request and resolves what to load and unload at once; the returned task does the rest
    // over the following frames and then calls loadingFinishedCallback with the section index.
    // sectionPreAudioSubIndex is the sub of the section's pre part: the other sub, where the previous
    // section ended, is stopped before any clip is let go of.
    Engine::Task LoadSectionAudioAsync(int sectionIndex,
                                       const std::shared_ptr<const Level::LevelDefinition>& levelDefinition,
                                       LoadingFinishedCallback loadingFinishedCallback,
                                       int sectionPreAudioSubIndex);

    bool LoadingInProgress() const { return loadingInProgress; }
    const std::vector<std::string_view>& AudioClipResourceCollection() const
    {
        return audioClipResourceCollection;
    }
    const std::vector<std::string_view>& AudioClipsToLoad() const { return audioClipsToLoad; }
    // Emptied once they have been let go of.
    const std::vector<std::string_view>& AudioClipsToUnload() const { return audioClipsToUnload; }

private:
    GameAudioManager& RequireAudioManager() const;
    Engine::Task RunSectionLoad(Engine::TaskFramePool& frames, int sectionIndex,
                                LoadingFinishedCallback loadingFinishedCallback, int sectionPreAudioSubIndex);

    // The level whose paths the lists view.
    std::shared_ptr<const Level::LevelDefinition> level;
    std::vector<std::string_view> audioClipResourceCollection;
    std::vector<std::string_view> audioClipsToLoad;
    std::vector<std::string_view> audioClipsToUnload;
    Engine::TaskFramePool sectionLoadFrames{1, SECTION_LOAD_FRAME_SIZE};
    GameAudioManager* audioManager = nullptr;
    bool loadingInProgress = false;
};

} // namespace Korvale::Tavrine::Game::Scene::Audio
