#pragma once

// The tuning values of the menu scene, read from "scenes/MenuScene" (JSON): the camera, the drag
// threshold, the level-end ad interval and the banner's room, the level carousel, the overlay, the
// scenery behind the screens with its note bars, and the buttons' press scale. Every value is
// checked as it is read.

#include "engine/core/Vector.h"
#include "menu/MenuController.h"
#include "menu/MenuEnvironmentBuilder.h"
#include "menu/levelselection/LevelSelectionController.h"

#include <string_view>

namespace Korvale::Tavrine::Menu
{

struct MenuSceneTuning
{
    static constexpr const char* TUNING_PATH = "scenes/MenuScene";

    float fieldOfView = 40.0F;
    float nearClip = 0.3F;
    float farClip = 300.0F;
    MenuController::Settings controller;
    // Canvas units at the top of the screen kept free for the banner ad.
    float bannerHeight = 60.0F;
    LevelSelection::LevelSelectionController::Settings levelSelection;
    // The overlay's colour; its opacity behind a dialog.
    Engine::Color overlayColor{0, 0, 0, 1};
    float overlayDialogAlpha = 0.8F;
    MenuEnvironmentBuilder::Settings environment;
    float pressedScaleCoef = 0.92F;

    // Throws Engine::ContentJson::FormatError naming the first missing or invalid field.
    static MenuSceneTuning Parse(std::string_view json);
};

} // namespace Korvale::Tavrine::Menu
