#pragma once

// The panel beside the last level the player can open: what the next, locked level asks for over
// all levels together (stars, badges, diamonds), with the requirements the player already meets
// faded. It is a button that never takes touches.

#include "engine/core/Vector.h"
#include "engine/scene/Component.h"
#include "game/level/LevelSpecification.h"

#include <memory>

namespace Korvale::Engine
{
class Image;
class Material;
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

namespace Korvale::Library::Scene::UI
{
class ImageButtonController;
}

namespace Korvale::Tavrine::Menu::LevelSelection
{

class LockPanelControllerController final : public Engine::Component
{
public:
    // Alpha factor of a requirement the player already meets.
    static constexpr float LIGHT_COLOR_ALPHA_COEF = 0.33F;

    struct Wiring
    {
        Engine::Text* starsCountText = nullptr;
        Engine::Text* badgesCountText = nullptr;
        Engine::Text* diamondsCountText = nullptr;
        Engine::Image* starIcon = nullptr;
        Engine::Image* badgeIcon = nullptr;
        Engine::Image* diamondIcon = nullptr;
    };

    // Every part must be given (argument-null failures naming the first missing one).
    explicit LockPanelControllerController(Wiring wiring);

    // Shows the requirements (all 0 without any) and notes which of them the totals meet. The image
    // button on this object is initialised and never takes touches.
    void Initialize(const Game::Level::LevelSpecification::Requirements* lockedRequirements,
                    const Common::Persistency::Model::AggregateModel& aggregateModel,
                    const Library::Localization::ILocalizationManager& localization);
    void UpdateAppearance(const Game::Level::LevelSpecification::AppearanceConfig& appearanceConfig,
                          std::shared_ptr<Engine::Material> uiMaterial);

    bool StarReqMet() const { return starReqMet; }
    bool BadgeReqMet() const { return badgeReqMet; }
    bool DiamondReqMet() const { return diamondReqMet; }
    Library::Scene::UI::ImageButtonController& Button() const;
    const Wiring& Parts() const { return wiring; }

private:
    Wiring wiring;
    Library::Scene::UI::ImageButtonController* button = nullptr;
    bool starReqMet = false;
    bool badgeReqMet = false;
    bool diamondReqMet = false;
};

} // namespace Korvale::Tavrine::Menu::LevelSelection
