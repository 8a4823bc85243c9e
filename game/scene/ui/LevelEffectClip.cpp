/*
 * Picks one clip path from the level's audio configuration by kind and loads it through the
 * resource manager, returning null when there is nothing to load.
 */
#include "game/scene/ui/LevelEffectClip.h"

#include "engine/audio/AudioClip.h"
#include "engine/resources/ResourceManager.h"
#include "game/level/LevelDefinition.h"

namespace Korvale::Tavrine::Game::Scene::UI
{

std::shared_ptr<const Engine::AudioClip> LevelEffectClip::Load(Engine::ResourceManager& resources,
                                                               const Level::LevelDefinition* level, Kind kind)
{
    if (!level || !level->audioConfig)
    {
        return nullptr;
    }
    const auto& audio = *level->audioConfig;
    // Any kind other than the first two takes the reward clip, so a new kind needs its own branch
    // here.
    const std::string& path = kind == Kind::WinBack    ? audio.winBackClip
                              : kind == Kind::LossBack ? audio.lossBackClip
                                                       : audio.rewardGainClip;
    return path.empty() ? nullptr : resources.Load<Engine::AudioClip>(path);
}

} // namespace Korvale::Tavrine::Game::Scene::UI
