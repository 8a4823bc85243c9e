#pragma once

// Samples the game's performance figures while verses play and reports them once per game, as a
// component of the game controller's scene object. Disabled while the game pauses or has ended.

#include "engine/scene/Component.h"

namespace Korvale::Tavrine::Game::Scene::Game
{

class IGameAnalyticsReporter;

class IGameStatsHandler : public Engine::Component
{
public:
    virtual void Initialize(IGameAnalyticsReporter* gameAnalyticsReporter) = 0;
    virtual bool IsEnabled() const = 0;
    // Disabling drops the samples collected so far.
    virtual void SetEnabled(bool enabled) = 0;
    // Once per running frame.
    virtual void PerformUpdate() = 0;
};

} // namespace Korvale::Tavrine::Game::Scene::Game
