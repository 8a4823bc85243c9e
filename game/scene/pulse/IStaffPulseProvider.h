#pragma once

// Each side's pulse that rises shortly before that side's next note arrives, as the planet drives it:
// a component of the planet's scene object, initialized and updated by the planet controller.

#include "engine/scene/Component.h"

namespace Korvale::Tavrine::Game::Scene::Planet
{
class PlanetController;
}

namespace Korvale::Tavrine::Game::Scene::Pulse
{

class IStaffPulseProvider : public Engine::Component
{
public:
    virtual void Initialize(Planet::PlanetController* planetController) = 0;
    // After the controls, with the frame's scaled delta.
    virtual void PerformUpdate() = 0;
};

} // namespace Korvale::Tavrine::Game::Scene::Pulse
