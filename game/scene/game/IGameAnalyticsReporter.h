#pragma once

// The analytics events of one game, as a component of the game controller's scene object: the level's
// start, its end with the result, and one sample of the game's performance figures.

#include "engine/scene/Component.h"
#include "game/scene/game/GameResult.h"

namespace Korvale::Tavrine::Game::Scene::Game
{

class IGameAnalyticsReporter : public Engine::Component
{
public:
    virtual void ReportLevelStart() = 0;
    virtual void ReportLevelEnd(GameResult result) = 0;
    // Frames per second, raw audio clock changes per second and audio updates per second.
    virtual void ReportStats(float fps, float aps, float aos) = 0;
};

} // namespace Korvale::Tavrine::Game::Scene::Game
