#pragma once

// What shows the level's diamonds, as the planet drives it: a component of the planet's scene object,
// updated with the planet and told when the player makes the middle action.

#include "engine/scene/Component.h"

namespace Korvale::Tavrine::Game::Scene::Audio
{
class GameAudioManager;
}

namespace Korvale::Tavrine::Game::Scene::Planet
{
class PlanetController;
}

namespace Korvale::Tavrine::Game::Scene::Diamonds
{

class DiamondController;

class IDiamondsEmitter : public Engine::Component
{
public:
    virtual void Initialize(Planet::PlanetController* planetController,
                            Audio::GameAudioManager* gameAudioManager) = 0;
    virtual void PerformUpdate() = 0;
    virtual void Collect() = 0;
    // The one diamond every emission shows; none before Initialize.
    virtual const DiamondController* Diamond() const = 0;
};

} // namespace Korvale::Tavrine::Game::Scene::Diamonds
