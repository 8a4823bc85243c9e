#pragma once

// What the menu needs of a level before it is played: the totals that unlock it, the colours of the
// menus and the user interface while it is selected or played, and its demo loop in the menu.

#include "engine/core/Vector.h"
#include "engine/render/AnimationCurve.h"

#include <memory>
#include <optional>
#include <string>

namespace Korvale::Engine
{
class Material;
}

namespace Korvale::Tavrine::Game::Level
{

class LevelSpecification
{
public:
    // The stars, badges and diamonds summed over all levels that unlock this level.
    struct Requirements
    {
        int starsCount = 0;
        int badgesCount = 0;
        int diamondsCount = 0;

        bool AreMet(int stars, int badges, int diamonds) const
        {
            return stars >= starsCount && badges >= badgesCount && diamonds >= diamondsCount;
        }
    };

    struct AppearanceConfig
    {
        // Colour properties of the user interface's materials.
        static constexpr const char* UI_MAT_COLOR_NAME = "_Color";
        static constexpr const char* UI_MAT_SHADOW_COLOR_NAME = "_ShadowColor";
        static constexpr const char* UI_MAT_STROKE_COLOR_NAME = "_StrokeColor";
        static constexpr const char* UI_MAT_FOREGROUND_COLOR_NAME = "_ForegroundColor";

        Engine::Color panelColor;
        Engine::Color panelHorizontalColor;
        Engine::Color panelHorizontalShadowColor;
        Engine::Color foregroundUIColor;
        Engine::Color strokeUIColor;
        Engine::Color shadowUIColor;
        Engine::Color disabledColor;
        Engine::Color textColor;
        Engine::Color rewardsColor;
        Engine::Color prizesColor;
        Engine::Color rewardRingColor;
        Engine::Color rewardSparksColor;
        Engine::Color rewardGlowColor;
        Engine::Color menuBackColor;
        Engine::Color menuBackGradientColor;
        Engine::Color menuNoteColor;
        Engine::Color menuNoteStrokeColor;
        Engine::Color rootForegroundUIColor;
        Engine::Color rootStrokeUIColor;
        Engine::Color rootButtonColor;
        Engine::Color titleForegroundUIColor;
        Engine::Color titleStrokeUIColor;

        // A copy of the reference material in this level's panel colours.
        std::shared_ptr<Engine::Material> CreateUIMaterial(const Engine::Material* refMaterial) const;
        // A copy of the reference material in this level's title colours; the title's stroke colour
        // is also its shadow colour.
        std::shared_ptr<Engine::Material> CreateTitleMaterial(const Engine::Material* refMaterial) const;
    };

    struct AudioConfig
    {
        // Resource path of the loop played in the menu while this level is selected.
        std::string demoTrackLoopRes;
        // Seconds of one scale pulse of the menu.
        float pulsePeriod = 0.0F;
        // The scale over one pulse period.
        std::optional<Engine::AnimationCurve> scalePulseCurve;
    };

    std::optional<Requirements> requirements;
    AppearanceConfig appearanceConfig;
    std::optional<AudioConfig> audioConfig;
    // The level asset this was read from, named by its failures; empty for one built in code.
    std::string assetFile;

    // Fails with a LevelValidationException on the first missing or invalid part, naming the file of
    // a specification read from one.
    void Validate() const;
};

} // namespace Korvale::Tavrine::Game::Level
