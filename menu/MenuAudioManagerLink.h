#pragma once

// Lets the menu's parts reach the menu's music manager through the small interface they are written
// against, so that tests can give them a recording one. Sits next to the manager it forwards to.

#include "engine/scene/Component.h"
#include "menu/audio/IMenuAudioManager.h"

namespace Korvale::Tavrine::Menu::Audio
{
class MenuAudioManager;
}

namespace Korvale::Tavrine::Menu
{

class MenuAudioManagerLink final : public Engine::Component, public Audio::IMenuAudioManager
{
public:
    // The manager must outlive the link (a component of the same object).
    explicit MenuAudioManagerLink(Audio::MenuAudioManager& manager);

    void Initialize() override;
    void PlayRootMusic() override;
    void PlayLevelDemoLoop(const LevelSelection::Model::LevelSelectionItem* levelSelectionItem) override;
    void PerformUpdate() override;
    void StartGlobalMute(float duration) override;
    void StopGlobalMute() override;
    float RelativePulse() override;
    float PulsingNoteScale() override;

private:
    Audio::MenuAudioManager& manager;
};

} // namespace Korvale::Tavrine::Menu
