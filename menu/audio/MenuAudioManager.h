#pragma once

// Temporary stand-in for the menu audio manager: the interface the menu is built against, silent,
// until the real manager lands in this folder. Drop this file and its source when it does.

#include "engine/scene/Component.h"

namespace Korvale::Engine
{
class AudioSystem;
class ResourceManager;
} // namespace Korvale::Engine

namespace Korvale::Tavrine::Menu::LevelSelection::Model
{
class LevelSelectionItem;
}

namespace Korvale::Tavrine::Menu::Audio
{

class MenuAudioManager final : public Engine::Component
{
public:
    struct Settings
    {
    };

    static Settings ReadSettings(Engine::ResourceManager& resources, const char* tuningPath);

    MenuAudioManager(Engine::AudioSystem& audio, Engine::ResourceManager& resources, Settings settings);

    void Initialize();
    void PlayRootMusic();
    void PlayLevelDemoLoop(const LevelSelection::Model::LevelSelectionItem* levelSelectionItem);
    void PerformUpdate();
    void StartGlobalMute(float duration);
    void StopGlobalMute();
    float RelativePulse() const { return 0.0F; }
    float PulsingNoteScale() const { return 1.0F; }
};

} // namespace Korvale::Tavrine::Menu::Audio
