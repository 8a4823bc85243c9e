#pragma once

// The settings dialog of the menu's overlay: a few words about the game, the music and effects
// volumes on two sliders, the way to the calibration screen, the privacy policy and OK. The menu's
// music and effects follow a slider while it is dragged; the player's record takes the volume once,
// when the finger leaves the slider.

#include "engine/scene/Component.h"

#include <string>

namespace Korvale::Engine
{
class AudioSource;
class Image;
class Slider;
class Text;
} // namespace Korvale::Engine

namespace Korvale::Library::Localization
{
class ILocalizationManager;
}

namespace Korvale::Library::Scene::UI
{
class TextButtonController;
}

namespace Korvale::Tavrine::Common::Persistency
{
class IPersistencyManager;
}

namespace Korvale::Tavrine::Menu
{

namespace Audio
{
class IMenuAudioManager;
}

class MenuAppearanceManager;

class SettingsPanelController final : public Engine::Component
{
public:
    // The sliders move the volumes in steps of this many percent.
    static constexpr int VOLUME_STEP_PERCENT = 1;
    static constexpr const char* MUSIC_VOLUME_KEY = "settings_music_volume_text";
    static constexpr const char* EFFECTS_VOLUME_KEY = "settings_effects_volume_text";

    // A volume's slider and the pictures it is drawn with.
    struct VolumeSlider
    {
        Engine::Slider* slider = nullptr;
        Engine::Image* trackImage = nullptr;
        Engine::Image* fillImage = nullptr;
        Engine::Image* knobImage = nullptr;
    };

    struct Wiring
    {
        Library::Scene::UI::TextButtonController* okButtonController = nullptr;
        Library::Scene::UI::TextButtonController* privacyPolicyButtonController = nullptr;
        Library::Scene::UI::TextButtonController* calibrateButtonController = nullptr;
        VolumeSlider musicSlider;
        VolumeSlider effectsSlider;
        Engine::Text* musicVolumeText = nullptr;
        Engine::Text* effectsVolumeText = nullptr;
        Engine::Text* aboutText = nullptr;
        Engine::Image* panelImage = nullptr;
        // The menu's own effects, which follow the effects volume.
        Engine::AudioSource* effectsSource = nullptr;
        Audio::IMenuAudioManager* menuAudioManager = nullptr;
        Common::Persistency::IPersistencyManager* persistencyManager = nullptr;
        const Library::Localization::ILocalizationManager* texts = nullptr;
    };

    // Every part must be given (argument-null failures naming the first missing one).
    explicit SettingsPanelController(Wiring wiring);

    // Puts the stored volumes on the sliders and applies them to the menu's music and effects.
    void Initialize();
    // The panel and buttons in the level's interface material; the texts and the sliders' fill and
    // knob in its text colour, their tracks in a faint one, drawn plain so that they read as clearly
    // as the texts.
    void UpdateAppearance(MenuAppearanceManager& menuAppearanceManager);
    const Wiring& Parts() const { return wiring; }

private:
    void ShowMusicVolume(int percent);
    void ShowEffectsVolume(int percent);
    void StoreMusicVolume(int percent);
    void StoreEffectsVolume(int percent);
    // "Music  80%", in a string kept for the purpose so that a drag writes it without allocating.
    static void WriteLabel(std::string& label, const std::string& name, int percent);

    Wiring wiring;
    std::string musicLabel;
    std::string effectsLabel;
};

} // namespace Korvale::Tavrine::Menu
