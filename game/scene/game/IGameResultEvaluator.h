#pragma once

// Turns the failures of a won level into its stars, as a component of the game controller's scene
// object: the game controller asks for it before the state changes to Win, so that the finish menu and
// the result handling see the stars.

#include "engine/scene/Component.h"

namespace Korvale::Tavrine::Game::Scene::Game
{

class IGameResultEvaluator : public Engine::Component
{
public:
    // Sets the timeline's stars count.
    virtual void Evaluate() = 0;
};

} // namespace Korvale::Tavrine::Game::Scene::Game
