#pragma once

// The count of diamonds collected in this game, with a diamond icon, on the pause and finish
// screens; hidden on the tutorial level and while none has been collected.

#include "engine/scene/Component.h"
#include "game/level/LevelSpecification.h"

#include <string>

namespace Korvale::Engine
{
class Image;
class Text;
} // namespace Korvale::Engine

namespace Korvale::Tavrine::Common::UI
{
class IHudTexts;
}

namespace Korvale::Tavrine::Game::General
{
class LoadedGame;
}

namespace Korvale::Tavrine::Game::Scene::UI
{

class DiamondsCounterController final : public Engine::Component
{
public:
    // All four must be given (argument-null failures naming them).
    DiamondsCounterController(Engine::Text* diamondsCountText, Engine::Image* diamondImage,
                              const Common::UI::IHudTexts* texts, const General::LoadedGame* playedGame);

    // The same as InitializeAppearance.
    void Initialize(const Level::LevelSpecification::AppearanceConfig* appearanceConfig);
    // The icon takes the level's prizes colour, the count its text colour; an argument-null failure
    // naming `appearanceConfig` without one.
    void InitializeAppearance(const Level::LevelSpecification::AppearanceConfig* appearanceConfig);
    // Shows the count of the game being played, or hides the counter.
    void UpdateCount();

private:
    const General::LoadedGame* playedGame;
    Engine::Text* diamondsCountText;
    Engine::Image* diamondImage;
    const Common::UI::IHudTexts* texts;
    std::string countText;
};

} // namespace Korvale::Tavrine::Game::Scene::UI
