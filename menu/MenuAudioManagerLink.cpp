/*
 * Passes each call of the audio interface straight to one manager and hands back its results,
 * keeping no state of its own.
 */
#include "menu/MenuAudioManagerLink.h"

#include "menu/audio/MenuAudioManager.h"

namespace Korvale::Tavrine::Menu
{

// The reference is bound once and cannot be changed, so a link serves the same manager all its
// life and the forwarding methods need no null check.
MenuAudioManagerLink::MenuAudioManagerLink(Audio::MenuAudioManager& audioManager)
    : manager(audioManager)
{
}

void MenuAudioManagerLink::Initialize()
{
    manager.Initialize();
}

void MenuAudioManagerLink::PlayRootMusic()
{
    manager.PlayRootMusic();
}

void MenuAudioManagerLink::PlayLevelDemoLoop(
    const LevelSelection::Model::LevelSelectionItem* levelSelectionItem)
{
    manager.PlayLevelDemoLoop(levelSelectionItem);
}

void MenuAudioManagerLink::PerformUpdate()
{
    manager.PerformUpdate();
}

void MenuAudioManagerLink::StartGlobalMute(float duration)
{
    manager.StartGlobalMute(duration);
}

void MenuAudioManagerLink::StopGlobalMute()
{
    manager.StopGlobalMute();
}

float MenuAudioManagerLink::RelativePulse()
{
    return manager.RelativePulse();
}

float MenuAudioManagerLink::PulsingNoteScale()
{
    return manager.PulsingNoteScale();
}

} // namespace Korvale::Tavrine::Menu
