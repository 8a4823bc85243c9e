#pragma once

// Keeps only the music of the section being played in memory: the first section's clips are loaded at
// scene start, and each later section's while its pre track plays, after the clips it no longer needs
// have been let go of. It reaches the audio only through the game audio manager.

#include "engine/core/Task.h"
#include "engine/scene/Component.h"

#include <functional>
#include <memory>
#include <string>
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

    using LoadingFinishedCallback = std::function<void(int sectionIndex)>;

    GameAudioLoadManager();

    void Initialize(GameAudioManager* audioManager);

    // The section's pre track, each verse's back, left and right tracks, then the next section's pre
    // track or, after the last section, the level's post track; each path once.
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
    const std::vector<std::string>& AudioClipResourceCollection() const
    {
        return audioClipResourceCollection;
    }
    const std::vector<std::string>& AudioClipsToLoad() const { return audioClipsToLoad; }
    const std::vector<std::string>& AudioClipsToUnload() const { return audioClipsToUnload; }

private:
    GameAudioManager& RequireAudioManager() const;
    Engine::Task RunSectionLoad(int sectionIndex, LoadingFinishedCallback loadingFinishedCallback,
                                int sectionPreAudioSubIndex);

    std::vector<std::string> audioClipResourceCollection;
    std::vector<std::string> audioClipsToLoad;
    std::vector<std::string> audioClipsToUnload;
    GameAudioManager* audioManager = nullptr;
    bool loadingInProgress = false;
};

} // namespace Korvale::Tavrine::Game::Scene::Audio
