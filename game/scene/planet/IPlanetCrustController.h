#pragma once

// The planet's body as the planet controller drives it: coloured per section, stepped each frame.
// Its scene object's scale gives the planet's size: the radius is half its horizontal scale.

#include "engine/scene/Component.h"

namespace Korvale::Tavrine::Game::Level
{
struct LevelSection;
}

namespace Korvale::Tavrine::Game::General
{
class LoadedGame;
}

namespace Korvale::Tavrine::Game::Scene::Planet
{

class IPlanetCrustController : public Engine::Component
{
public:
    virtual void Initialize(const General::LoadedGame& playedGame) = 0;
    // -1 stands for no section; `newSection` is none then.
    virtual void HandleActiveSectionChanged(int oldSectionIndex, int newSectionIndex,
                                            const Level::LevelSection* newSection) = 0;
    virtual void PerformUpdate() = 0;
};

} // namespace Korvale::Tavrine::Game::Scene::Planet
