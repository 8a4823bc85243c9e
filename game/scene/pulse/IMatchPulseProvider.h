#pragma once

// Each side's short flash on a match, as the planet drives it: a component of the planet's scene
// object, initialized and updated by the planet controller.

#include "engine/scene/Component.h"

namespace Korvale::Tavrine::Game::General
{
class LoadedGame;
}

namespace Korvale::Tavrine::Game::Scene::Pulse
{

class IMatchPulseProvider : public Engine::Component
{
public:
    // Follows the played game's timeline.
    virtual void Initialize(const General::LoadedGame& playedGame) = 0;
    // After the controls, the left side first.
    virtual void UpdatePulse(bool isLeft) = 0;
};

} // namespace Korvale::Tavrine::Game::Scene::Pulse
