/*
 * Links two volume sliders to what is heard, to their labels and to the stored record. While a
 * slider moves, its value is rounded to a whole percent and goes to a Show method, which sets the
 * sound and the label; when the value is committed, a Store method puts it in the record and asks
 * for a save. Initialize runs the path the other way, from the record to the sliders, sound and
 * labels. Percents are used throughout, and only the sound calls get a ratio. The three buttons
 * are initialised and coloured here, but their clicks are not handled here.
 */
#include "menu/SettingsPanelController.h"

#include "common/persistency/IPersistencyManager.h"
#include "common/persistency/model/GeneralPersistentInfo.h"
#include "engine/audio/AudioSource.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/level/LevelSpecification.h"
#include "library/localization/ILocalizationManager.h"
#include "library/scene/ui/TextButtonController.h"
#include "library/utils/ExceptionUtils.h"
#include "menu/MenuAppearanceManager.h"
#include "menu/audio/IMenuAudioManager.h"

#include <array>
#include <charconv>
#include <cmath>

namespace Korvale::Tavrine::Menu
{

using Common::Persistency::Model::GeneralPersistentInfo;
using Library::Scene::UI::TextButtonController;

using Library::Utils::ExceptionUtils;

namespace
{

// The share of the text colour a slider's empty track is drawn with.
constexpr float TRACK_ALPHA = 0.3F;

// Turns a percent into a share of the maximum: half the maximum gives 0.5. The cast comes before
// the division, since dividing two integers would give 0 for everything below the maximum.
float Ratio(int percent)
{
    return static_cast<float>(percent) / GeneralPersistentInfo::MAX_VOLUME_PERCENT;
}

// Rounds to the nearest whole percent. A bare cast would cut the fraction off, so a slider value
// of 79.99 would become 79 instead of 80.
int Percent(float sliderValue)
{
    return static_cast<int>(std::lround(sliderValue));
}

// The four parts share one name in the failure, so "musicSlider" may stand for the slider itself
// or for its track, fill or knob.
void AssertSliderWired(const SettingsPanelController::VolumeSlider& parts, const char* name)
{
    ExceptionUtils::AssertArgumentNotNull(parts.slider, name);
    ExceptionUtils::AssertArgumentNotNull(parts.trackImage, name);
    ExceptionUtils::AssertArgumentNotNull(parts.fillImage, name);
    ExceptionUtils::AssertArgumentNotNull(parts.knobImage, name);
}

void SetUpSlider(const SettingsPanelController::VolumeSlider& parts, int percent)
{
    // The range and step come before the value, so that the stored percent is set against the
    // final limits and not against the slider's earlier ones.
    parts.slider->SetRange(0, GeneralPersistentInfo::MAX_VOLUME_PERCENT,
                           SettingsPanelController::VOLUME_STEP_PERCENT);
    parts.slider->SetFillImage(parts.fillImage);
    parts.slider->SetKnob(parts.knobImage);
    parts.slider->SetValue(static_cast<float>(percent));
}

} // namespace

SettingsPanelController::SettingsPanelController(Wiring panelWiring)
    : wiring(panelWiring)
{
    ExceptionUtils::AssertArgumentNotNull(wiring.okButtonController, "okButtonController");
    ExceptionUtils::AssertArgumentNotNull(wiring.privacyPolicyButtonController,
                                          "privacyPolicyButtonController");
    ExceptionUtils::AssertArgumentNotNull(wiring.calibrateButtonController, "calibrateButtonController");
    AssertSliderWired(wiring.musicSlider, "musicSlider");
    AssertSliderWired(wiring.effectsSlider, "effectsSlider");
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
         {wiring.okButtonController, wiring.privacyPolicyButtonController, wiring.calibrateButtonController})
    {
        button->Initialize();
    }
    // Room for the longest label, so that writing one while dragging never allocates.
    musicLabel.reserve(wiring.texts->GetLocalizedText(MUSIC_VOLUME_KEY).size() + 8);
    // The 8 covers what WriteLabel adds to the name: two spaces, the number and the percent sign.
    // A value of 100 takes 2 + 3 + 1 = 6, and numbers of up to five characters fit.
    effectsLabel.reserve(wiring.texts->GetLocalizedText(EFFECTS_VOLUME_KEY).size() + 8);
    const auto& general = wiring.persistencyManager->GeneralInfo();
    SetUpSlider(wiring.musicSlider, general.MusicVolumePercent());
    SetUpSlider(wiring.effectsSlider, general.EffectsVolumePercent());
    // The listeners are attached after the stored values are on the sliders, so this set-up does
    // not pass through them and cannot start a save.
    wiring.musicSlider.slider->SetValueChangedListener([this](float value)
                                                       { ShowMusicVolume(Percent(value)); });
    wiring.musicSlider.slider->SetValueCommittedListener([this](float value)
                                                         { StoreMusicVolume(Percent(value)); });
    wiring.effectsSlider.slider->SetValueChangedListener([this](float value)
                                                         { ShowEffectsVolume(Percent(value)); });
    wiring.effectsSlider.slider->SetValueCommittedListener([this](float value)
                                                           { StoreEffectsVolume(Percent(value)); });
    // Called directly because no listener heard the values being set: without these two calls the
    // labels would stay unwritten and the sound would keep its earlier volume until a slider
    // moved.
    ShowMusicVolume(general.MusicVolumePercent());
    ShowEffectsVolume(general.EffectsVolumePercent());
}

void SettingsPanelController::UpdateAppearance(MenuAppearanceManager& menuAppearanceManager)
{
    const auto material = menuAppearanceManager.UIMaterial();
    const Engine::Color textColor =
        menuAppearanceManager.CurrentLevelSpecification().appearanceConfig.textColor;
    wiring.panelImage->SetMaterial(material);
    for (TextButtonController* button :
         {wiring.okButtonController, wiring.privacyPolicyButtonController, wiring.calibrateButtonController})
    {
        button->UpdateMaterial(material, textColor);
    }
    for (const VolumeSlider* parts : {&wiring.musicSlider, &wiring.effectsSlider})
    {
        // Only the alpha is scaled, so the track keeps the hue of the fill: a text alpha of 1
        // gives 0.3, and 0.5 gives 0.15.
        parts->trackImage->SetColor({textColor.r, textColor.g, textColor.b, textColor.a * TRACK_ALPHA});
        parts->fillImage->SetColor(textColor);
        parts->knobImage->SetColor(textColor);
    }
    wiring.aboutText->SetColor(textColor);
    wiring.musicVolumeText->SetColor(textColor);
    wiring.effectsVolumeText->SetColor(textColor);
}

void SettingsPanelController::WriteLabel(std::string& label, const std::string& name, int percent)
{
    // A percent must fit in these eight characters, its sign included. No terminator is written,
    // so the append below takes the end from written.ptr: for 80 it adds the two characters "8"
    // and "0".
    std::array<char, 8> digits{};
    const auto written = std::to_chars(digits.data(), digits.data() + digits.size(), percent);
    // The string is refilled in place, which keeps the room reserved in Initialize; assigning a
    // newly built string could cost an allocation on each step of a drag.
    label.assign(name);
    label.append("  ");
    label.append(digits.data(), written.ptr);
    label.push_back('%');
}

void SettingsPanelController::ShowMusicVolume(int percent)
{
    // Changes only what is heard and read. The record is left alone, so the values passed during a
    // drag are not stored.
    wiring.menuAudioManager->SetMusicVolume(Ratio(percent));
    WriteLabel(musicLabel, wiring.texts->GetLocalizedText(MUSIC_VOLUME_KEY), percent);
    wiring.musicVolumeText->SetText(musicLabel);
}

void SettingsPanelController::ShowEffectsVolume(int percent)
{
    // Effects are set on their audio source directly, while the music goes through the audio
    // manager.
    wiring.effectsSource->SetVolume(Ratio(percent));
    WriteLabel(effectsLabel, wiring.texts->GetLocalizedText(EFFECTS_VOLUME_KEY), percent);
    wiring.effectsVolumeText->SetText(effectsLabel);
}

void SettingsPanelController::StoreMusicVolume(int percent)
{
    auto& general = wiring.persistencyManager->GeneralInfo();
    // A drag that ends where it began saves nothing: with 80 stored, committing 80 stops here,
    // while 79 goes on to the record.
    if (percent != general.MusicVolumePercent())
    {
        general.SetMusicVolumePercent(percent);
        // The record must be changed first, because this call takes no value and the new percent
        // reaches it only through the record. Nothing here reads how the save ended.
        wiring.persistencyManager->UpdateGeneralInfoAsync();
    }
}

void SettingsPanelController::StoreEffectsVolume(int percent)
{
    auto& general = wiring.persistencyManager->GeneralInfo();
    // The same rule as for the music: only a changed percent is recorded and saved.
    if (percent != general.EffectsVolumePercent())
    {
        general.SetEffectsVolumePercent(percent);
        wiring.persistencyManager->UpdateGeneralInfoAsync();
    }
}

} // namespace Korvale::Tavrine::Menu
