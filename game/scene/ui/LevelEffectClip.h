#pragma once

// Loads one of the level's sound effects for a screen that keeps it for the whole game: the section
// loader lets go of every clip of the audio manager that a section does not list, so these are held
// here rather than there.

#include <memory>

namespace Korvale::Engine
{
class AudioClip;
class ResourceManager;
} // namespace Korvale::Engine

namespace Korvale::Tavrine::Game::Level
{
struct LevelDefinition;
}

namespace Korvale::Tavrine::Game::Scene::UI
{

class LevelEffectClip
{
public:
    enum class Kind
    {
        WinBack,
        LossBack,
        RewardGain,
    };

    // The clip `level` names in its audio configuration; none when no level is loaded, the
    // level names none, or the clip cannot be read (the resources log why).
    static std::shared_ptr<const Engine::AudioClip> Load(Engine::ResourceManager& resources,
                                                         const Level::LevelDefinition* level, Kind kind);
};

} // namespace Korvale::Tavrine::Game::Scene::UI
