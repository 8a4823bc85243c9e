#pragma once

// The menu's overlay: a full-screen panel over the menu with the settings, their calibration screen or
// the exit dialog on it,
// or opaque and empty while a full-screen ad runs. Its panel takes every touch, so nothing behind it
// can be pressed while it is shown.

#include "engine/core/Vector.h"
#include "library/scene/ui/CanvasController.h"

namespace Korvale::Engine
{
class IEngineSettings;
class Image;
} // namespace Korvale::Engine

namespace Korvale::Tavrine::Menu
{

class CalibrationPanelController;
class ExitPanelController;
class MenuAppearanceManager;
class SettingsPanelController;

class MenuOverlayCanvasController final : public Library::Scene::UI::CanvasController
{
public:
    struct Wiring
    {
        Engine::Image* overlayPanel = nullptr;
        SettingsPanelController* settingsPanel = nullptr;
        CalibrationPanelController* calibrationPanel = nullptr;
        ExitPanelController* exitPanel = nullptr;
        // Quits the game and opens the privacy policy.
        Engine::IEngineSettings* engineSettings = nullptr;
        // The overlay's opacity behind a dialog, 0 to 1.
        float overlayDialogAlpha = 0.8F;
    };

    // Every part must be given (argument-null failures naming the first missing one).
    explicit MenuOverlayCanvasController(Wiring wiring);

    // Argument-null failure naming `menuAppearanceManager`.
    void Initialize(MenuAppearanceManager* menuAppearanceManager);
    // Opaque, without a dialog.
    void ShowOverlay();
    void ShowSettings();
    void ShowExit();
    // From the settings; its back button returns to them.
    void ShowCalibration();
    // Once per frame: runs the calibration while it is shown.
    void PerformUpdate();

    void HandleSettingsOkButtonClick();
    void HandlePrivacyPolicyButtonClick();
    void HandleExitConfirmButtonClick();
    void HandleExitCancelButtonClick();

    bool SettingsShown() const;
    bool ExitShown() const;
    bool CalibrationShown() const;
    const Wiring& Parts() const { return wiring; }

private:
    void ShowWithAlpha(float alpha);
    void ShowDialog(Engine::Component& dialog);

    Wiring wiring;
    MenuAppearanceManager* menuAppearanceManager = nullptr;
    Engine::Color overlayColor;
};

} // namespace Korvale::Tavrine::Menu
