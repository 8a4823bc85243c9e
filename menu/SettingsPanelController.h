#pragma once

// The settings dialog of the menu's overlay: a few words about the game, the music and effects
// volumes, the way to the calibration screen, the privacy policy and OK.

#include "engine/scene/Component.h"

namespace Korvale::Engine
{
class AudioSource;
class Image;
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
    // A press of a volume button moves the volume this many percent.
    static constexpr int VOLUME_STEP_PERCENT = 10;
    static constexpr const char* MUSIC_VOLUME_KEY = "settings_music_volume_text";
    static constexpr const char* EFFECTS_VOLUME_KEY = "settings_effects_volume_text";

    struct Wiring
    {
        Library::Scene::UI::TextButtonController* okButtonController = nullptr;
        Library::Scene::UI::TextButtonController* privacyPolicyButtonController = nullptr;
        Library::Scene::UI::TextButtonController* calibrateButtonController = nullptr;
        Library::Scene::UI::TextButtonController* musicDownButtonController = nullptr;
        Library::Scene::UI::TextButtonController* musicUpButtonController = nullptr;
        Library::Scene::UI::TextButtonController* effectsDownButtonController = nullptr;
        Library::Scene::UI::TextButtonController* effectsUpButtonController = nullptr;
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

    // Applies the stored volumes to the menu's music and effects.
    void Initialize();
    // The panel and buttons in the level's interface material, the texts in its text colour.
    void UpdateAppearance(MenuAppearanceManager& menuAppearanceManager);
    // Moves a volume by `steps` of VOLUME_STEP_PERCENT within 0 … 100, applies it and stores it.
    void ChangeMusicVolume(int steps);
    void ChangeEffectsVolume(int steps);
    const Wiring& Parts() const { return wiring; }

private:
    void ApplyVolumes();

    Wiring wiring;
};

} // namespace Korvale::Tavrine::Menu
