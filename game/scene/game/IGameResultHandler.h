#pragma once

// Records the result of one game in the player's progress and unlocks what it earned, as a component
// of the game controller's scene object. A game scene handles at most one result: a Cancel after a win
// or a loss is ignored.

#include "engine/scene/Component.h"
#include "game/scene/game/GameResult.h"

namespace Korvale::Tavrine::Game::Scene::Game
{

class IGameAnalyticsReporter;

class IGameResultHandler : public Engine::Component
{
public:
    virtual void Handle(GameResult result, IGameAnalyticsReporter* gameAnalyticsReporter) = 0;
};

} // namespace Korvale::Tavrine::Game::Scene::Game
