#include "menu/audio/MenuAudioManager.h"

#include "library/utils/ExceptionUtils.h"
#include "library/utils/MathUtils.h"

namespace Korvale::Tavrine::Menu::Audio
{

MenuAudioManager::Settings MenuAudioManager::ReadSettings(Engine::ResourceManager&, const char*)
{
    return {};
}

MenuAudioManager::MenuAudioManager(Engine::AudioSystem&, Engine::ResourceManager&, Settings) {}

void MenuAudioManager::Initialize() {}

void MenuAudioManager::PlayRootMusic() {}

void MenuAudioManager::PlayLevelDemoLoop(const LevelSelection::Model::LevelSelectionItem* levelSelectionItem)
{
    Library::Utils::ExceptionUtils::AssertArgumentNotNull(levelSelectionItem, "levelSelectionItem");
}

void MenuAudioManager::PerformUpdate() {}

void MenuAudioManager::StartGlobalMute(float duration)
{
    if (duration <= Library::Utils::MathUtils::ZERO_THRESHOLD)
    {
        throw Library::Utils::ArgumentOutOfRangeException("duration");
    }
}

void MenuAudioManager::StopGlobalMute() {}

} // namespace Korvale::Tavrine::Menu::Audio
