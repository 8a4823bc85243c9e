#pragma once

// The level selection's counter of what the player has won over all levels: stars, badges and
// diamonds, each with its icon, written in the player's language.

#include "engine/core/Vector.h"
#include "engine/scene/Component.h"
#include "game/level/LevelSpecification.h"

namespace Korvale::Engine
{
class Image;
class Text;
} // namespace Korvale::Engine

namespace Korvale::Library::Localization
{
class ILocalizationManager;
}

namespace Korvale::Tavrine::Common::Persistency::Model
{
class AggregateModel;
}

namespace Korvale::Tavrine::Menu
{

class PrizesCounterController final : public Engine::Component
{
public:
    struct Wiring
    {
        Engine::Text* starsCountText = nullptr;
        Engine::Text* badgesCountText = nullptr;
        Engine::Text* diamondsCountText = nullptr;
        Engine::Image* starImage = nullptr;
        Engine::Image* badgeImage = nullptr;
        Engine::Image* diamondImage = nullptr;
    };

    // Every part must be given (argument-null failures naming the first missing one).
    explicit PrizesCounterController(Wiring wiring);

    // Writes the totals, once: the menu is built anew after every game.
    void Initialize(const Common::Persistency::Model::AggregateModel& aggregateModel,
                    const Library::Localization::ILocalizationManager& localization);
    // Icons in the level's prizes colour, counts in its text colour.
    void UpdateAppearance(const Game::Level::LevelSpecification::AppearanceConfig& appearanceConfig);

private:
    Wiring wiring;
};

} // namespace Korvale::Tavrine::Menu
