#include "menu/SettingsPanelController.h"

#include "common/persistency/IPersistencyManager.h"
#include "common/persistency/model/GeneralPersistentInfo.h"
#include "engine/audio/AudioSource.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/level/LevelSpecification.h"
#include "library/localization/ILocalizationManager.h"
#include "library/scene/ui/TextButtonController.h"
#include "library/utils/ExceptionUtils.h"
#include "menu/MenuAppearanceManager.h"
#include "menu/audio/IMenuAudioManager.h"

#include <string>

namespace Korvale::Tavrine::Menu
{

using Common::Persistency::Model::GeneralPersistentInfo;
using Library::Scene::UI::TextButtonController;

using Library::Utils::ExceptionUtils;

namespace
{

float Ratio(int percent)
{
    return static_cast<float>(percent) / GeneralPersistentInfo::MAX_VOLUME_PERCENT;
}

} // namespace

SettingsPanelController::SettingsPanelController(Wiring panelWiring)
    : wiring(panelWiring)
{
    ExceptionUtils::AssertArgumentNotNull(wiring.okButtonController, "okButtonController");
    ExceptionUtils::AssertArgumentNotNull(wiring.privacyPolicyButtonController,
                                          "privacyPolicyButtonController");
    ExceptionUtils::AssertArgumentNotNull(wiring.calibrateButtonController, "calibrateButtonController");
    ExceptionUtils::AssertArgumentNotNull(wiring.musicDownButtonController, "musicDownButtonController");
    ExceptionUtils::AssertArgumentNotNull(wiring.musicUpButtonController, "musicUpButtonController");
    ExceptionUtils::AssertArgumentNotNull(wiring.effectsDownButtonController, "effectsDownButtonController");
    ExceptionUtils::AssertArgumentNotNull(wiring.effectsUpButtonController, "effectsUpButtonController");
    ExceptionUtils::AssertArgumentNotNull(wiring.musicVolumeText, "musicVolumeText");
    ExceptionUtils::AssertArgumentNotNull(wiring.effectsVolumeText, "effectsVolumeText");
    ExceptionUtils::AssertArgumentNotNull(wiring.aboutText, "aboutText");
    ExceptionUtils::AssertArgumentNotNull(wiring.panelImage, "panelImage");
    ExceptionUtils::AssertArgumentNotNull(wiring.effectsSource, "effectsSource");
    ExceptionUtils::AssertArgumentNotNull(wiring.menuAudioManager, "menuAudioManager");
    ExceptionUtils::AssertArgumentNotNull(wiring.persistencyManager, "persistencyManager");
    ExceptionUtils::AssertArgumentNotNull(wiring.texts, "texts");
}

void SettingsPanelController::Initialize()
{
    for (TextButtonController* button :
         {wiring.okButtonController, wiring.privacyPolicyButtonController, wiring.calibrateButtonController,
          wiring.musicDownButtonController, wiring.musicUpButtonController,
          wiring.effectsDownButtonController, wiring.effectsUpButtonController})
    {
        button->Initialize();
    }
    wiring.musicDownButtonController->Clicked().Subscribe([this] { ChangeMusicVolume(-1); });
    wiring.musicUpButtonController->Clicked().Subscribe([this] { ChangeMusicVolume(1); });
    wiring.effectsDownButtonController->Clicked().Subscribe([this] { ChangeEffectsVolume(-1); });
    wiring.effectsUpButtonController->Clicked().Subscribe([this] { ChangeEffectsVolume(1); });
    ApplyVolumes();
}

void SettingsPanelController::UpdateAppearance(MenuAppearanceManager& menuAppearanceManager)
{
    const auto material = menuAppearanceManager.UIMaterial();
    const Engine::Color textColor =
        menuAppearanceManager.CurrentLevelSpecification().appearanceConfig.textColor;
    wiring.panelImage->SetMaterial(material);
    for (TextButtonController* button :
         {wiring.okButtonController, wiring.privacyPolicyButtonController, wiring.calibrateButtonController,
          wiring.musicDownButtonController, wiring.musicUpButtonController,
          wiring.effectsDownButtonController, wiring.effectsUpButtonController})
    {
        button->UpdateMaterial(material, textColor);
    }
    wiring.aboutText->SetColor(textColor);
    wiring.musicVolumeText->SetColor(textColor);
    wiring.effectsVolumeText->SetColor(textColor);
}

void SettingsPanelController::ChangeMusicVolume(int steps)
{
    auto& general = wiring.persistencyManager->GeneralInfo();
    general.SetMusicVolumePercent(general.MusicVolumePercent() + steps * VOLUME_STEP_PERCENT);
    ApplyVolumes();
    wiring.persistencyManager->UpdateGeneralInfoAsync();
}

void SettingsPanelController::ChangeEffectsVolume(int steps)
{
    auto& general = wiring.persistencyManager->GeneralInfo();
    general.SetEffectsVolumePercent(general.EffectsVolumePercent() + steps * VOLUME_STEP_PERCENT);
    ApplyVolumes();
    wiring.persistencyManager->UpdateGeneralInfoAsync();
}

void SettingsPanelController::ApplyVolumes()
{
    const auto& general = wiring.persistencyManager->GeneralInfo();
    wiring.menuAudioManager->SetMusicVolume(Ratio(general.MusicVolumePercent()));
    wiring.effectsSource->SetVolume(Ratio(general.EffectsVolumePercent()));
    wiring.musicVolumeText->SetText(wiring.texts->GetLocalizedText(MUSIC_VOLUME_KEY) + "  " +
                                    std::to_string(general.MusicVolumePercent()) + "%");
    wiring.effectsVolumeText->SetText(wiring.texts->GetLocalizedText(EFFECTS_VOLUME_KEY) + "  " +
                                      std::to_string(general.EffectsVolumePercent()) + "%");
}

} // namespace Korvale::Tavrine::Menu
