#pragma once

// The tuning values of the game's screens, read from "scenes/GameHud" (JSON): canvas scaling, the
// HUD's overlay, energy bar and progress bar, the countdown, the finish screen's timings and effect distance,
// the keys of the labels, and the error screen's default appearance. Every value is checked as it is read.

#include "engine/core/Vector.h"
#include "game/level/LevelSpecification.h"

#include <string>
#include <string_view>

namespace Korvale::Engine
{
class Canvas;
}

namespace Korvale::Tavrine::Common::UI
{

struct GameHudTuning
{
    static constexpr const char* TUNING_PATH = "scenes/GameHud";

    struct CanvasTuning
    {
        // The size the screens are laid out for, and 0 to fit the width, 1 the height, or between.
        Engine::Vector2 referenceResolution{720, 720};
        float matchWidthOrHeight = 0.5F;
        // The fewest units the screens keep along each axis, on screens far from the reference's
        // shape (a phone wider or taller than 16:9).
        Engine::Vector2 minimumSize{540, 540};

        // Scales `canvas` with the screen by these values.
        void ApplyTo(Engine::Canvas& canvas) const;
    };

    struct HudTuning
    {
        float overlayDuration = 0.0F;
        Engine::Color overlayColor{0, 0, 0, 1};
        float uiPlaneCameraDistance = 0.0F;
        float energyFillSpeed = 0.0F;
        float energyFillMinSpeed = 0.0F;
    };

    struct ProgressBarTuning
    {
        // 0 along the top edge, 1 along the bottom edge.
        int anchor = 0;
        // The bar's height relative to the pause button's.
        float referenceHeightCoef = 0.0F;
        // Seconds over which a lit span fades in, and out when its section is over.
        float partitionAppearanceTime = 0.0F;
        float partitionDisappearanceTime = 0.0F;
        // The least number of lit spans prepared; a level with denser sections gets more.
        int partitionObjectsCapacity = 0;
    };

    struct FinishTuning
    {
        float starsInitDelay = 0.0F;
        float betweenStarDelay = 0.0F;
        float staticStarShowDelay = 0.0F;
        float tickInitDelay = 0.0F;
        float staticTickShowDelay = 0.0F;
        float effectDistanceFromCamera = 0.0F;
    };

    // Keys of the localized labels.
    struct LabelKeys
    {
        std::string paused;
        std::string loading;
        std::string win;
        std::string tutorialWin;
        std::string loss;
        std::string error;
    };

    CanvasTuning canvas;
    std::string fontPath;
    HudTuning hud;
    ProgressBarTuning progressBar;
    float countdownDuration = 0.0F;
    FinishTuning finish;
    LabelKeys labels;
    // The panel, foreground, stroke, shadow and text colours of the error screen without a level.
    Game::Level::LevelSpecification::AppearanceConfig defaultAppearance;

    // Throws Engine::ContentJson::FormatError naming the first missing or invalid field.
    static GameHudTuning Parse(std::string_view json);
};

} // namespace Korvale::Tavrine::Common::UI
