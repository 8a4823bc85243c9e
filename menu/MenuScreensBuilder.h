#pragma once

// Builds the menu scene's screens: each function turns the given object into one screen (its canvas,
// its controller and the object tree under it), laid out for any screen shape, wide or tall, from
// the game's screen kit and the menu's own pictures. The caller wires the controllers and
// initialises them; the buttons take touches through the scene's Engine::UiEventSystem.

#include "common/ui/HudKit.h"
#include "engine/core/Vector.h"
#include "engine/scene/SceneTemplate.h"
#include "menu/levelselection/LevelSelectionController.h"

#include <memory>

namespace Korvale::Engine
{
class AudioSystem;
class Font;
class IEngineSettings;
class IInput;
class SceneObject;
class Texture;
} // namespace Korvale::Engine

namespace Korvale::Library::Analytics
{
class IAnalyticsTracker;
}

namespace Korvale::Library::Localization
{
class ILocalizationManager;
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

class AdsResolveHelper;
class MenuOverlayCanvasController;
class RootMenuController;

class MenuScreensBuilder
{
public:
    static constexpr int BANNER_SORTING_ORDER = 0;
    static constexpr int SCREENS_SORTING_ORDER = 10;
    static constexpr int OVERLAY_SORTING_ORDER = 30;

    // The keys of the menu's texts in the string table.
    static constexpr const char* TITLE_KEY = "menu_title_text";
    static constexpr const char* LOADING_KEY = "loading_text";
    static constexpr const char* LEVEL_CONTENT_FAILED_KEY = "level_content_failed_text";
    static constexpr const char* LEVEL_CONTENT_BACK_KEY = "level_content_back_text";
    static constexpr const char* MORE_LEVELS_KEY = "more_levels_text";
    static constexpr const char* SETTINGS_OK_KEY = "settings_ok_text";
    static constexpr const char* PRIVACY_POLICY_KEY = "settings_privacy_policy_text";
    static constexpr const char* ABOUT_KEY = "settings_about_text";
    static constexpr const char* CALIBRATE_KEY = "settings_calibrate_text";
    static constexpr const char* EXIT_KEY = "exit_text";
    static constexpr const char* REVIEW_KEY = "review_text";
    static constexpr const char* REVIEW_RATE_KEY = "review_rate_text";
    static constexpr const char* REVIEW_CANCEL_KEY = "review_cancel_text";
    static constexpr const char* MODE_SUSTAINED_KEY = "mode_sustained_text";
    static constexpr const char* MODE_NOT_SUSTAINED_KEY = "mode_not_sustained_text";
    static constexpr const char* MODE_BLIND_KEY = "mode_blind_not_sustained_text";
    static constexpr const char* MODE_PERFECT_KEY = "mode_perfect_text";

    // What the screens are drawn with: the game kit's font, pictures and canvas scaling, the menu's
    // own pictures made once, the player's language and the buttons' press scale. It keeps what it
    // draws with, so the game kit may go once it is made; the localization must outlive the scene.
    class Kit
    {
    public:
        struct Pictures
        {
            std::shared_ptr<Engine::Texture> card;
            std::shared_ptr<Engine::Texture> dialog;
            std::shared_ptr<Engine::Texture> plate;
            std::shared_ptr<Engine::Texture> play;
            std::shared_ptr<Engine::Texture> playRing;
            std::shared_ptr<Engine::Texture> forwardRing;
            std::shared_ptr<Engine::Texture> eyeRing;
            std::shared_ptr<Engine::Texture> targetRing;
            std::shared_ptr<Engine::Texture> lock;
            std::shared_ptr<Engine::Texture> lockRing;
            std::shared_ptr<Engine::Texture> badge;
            std::shared_ptr<Engine::Texture> settings;
            std::shared_ptr<Engine::Texture> leftRing;
            std::shared_ptr<Engine::Texture> rightRing;
            std::shared_ptr<Engine::Texture> confirmRing;
            std::shared_ptr<Engine::Texture> closeRing;
        };

        Kit(const Common::UI::HudKit& hud, const Library::Localization::ILocalizationManager& texts,
            float pressedScaleCoef);

        const std::shared_ptr<const Engine::Font>& Font() const { return font; }
        const Common::UI::HudKit::Shapes& HudPictures() const { return hudPictures; }
        const Common::UI::GameHudTuning::CanvasTuning& Canvas() const { return canvas; }
        const Library::Localization::ILocalizationManager& Texts() const { return *texts; }
        const Pictures& Menu() const { return pictures; }
        float PressedScaleCoef() const { return pressedScaleCoef; }

    private:
        std::shared_ptr<const Engine::Font> font;
        Common::UI::HudKit::Shapes hudPictures;
        Common::UI::GameHudTuning::CanvasTuning canvas;
        const Library::Localization::ILocalizationManager* texts;
        Pictures pictures;
        float pressedScaleCoef;
    };

    static RootMenuController& BuildRootMenu(Engine::SceneObject& root, const Kit& kit);
    // `wiring` brings the services; the screen's own parts are filled in here. The review prompt
    // reports to `analytics` and opens the store through `engineSettings`.
    static LevelSelection::LevelSelectionController&
    BuildLevelSelection(Engine::SceneObject& root, const Kit& kit,
                        LevelSelection::LevelSelectionController::Settings settings,
                        LevelSelection::LevelSelectionController::Wiring wiring, float bannerHeight,
                        Library::Analytics::IAnalyticsTracker& analytics,
                        Engine::IEngineSettings& engineSettings);
    // What the overlay's dialogs act on.
    struct OverlayServices
    {
        Engine::IEngineSettings& engineSettings;
        Engine::AudioSystem& audio;
        const Engine::IInput& input;
        Common::Persistency::IPersistencyManager& persistencyManager;
        Audio::IMenuAudioManager& menuAudioManager;
    };
    static MenuOverlayCanvasController& BuildOverlay(Engine::SceneObject& root, const Kit& kit,
                                                     Engine::Color overlayColor, float overlayDialogAlpha,
                                                     const OverlayServices& services);
    // An empty strip of `height` canvas units along the top of the screen, measured for the banner.
    static AdsResolveHelper& BuildBannerSpace(Engine::SceneObject& root, const Kit& kit, float height);
    // One level card with its LevelDetailMenuController.
    static Engine::SceneTemplate LevelCardTemplate(const Kit& kit);
};

} // namespace Korvale::Tavrine::Menu
