#pragma once

// Builds the planet: the planet controller with its staff pool and level validator on the planet's
// object, the short-note and long-note pools (with the long-note bars) as its children, and the
// templates their copies are made from. The pools are filled when the planet controller initializes.

#include "engine/scene/SceneTemplate.h"
#include "game/scene/planet/PlanetController.h"

namespace Korvale::Engine
{
class PhysicsWorld;
class SceneObject;
} // namespace Korvale::Engine

namespace Korvale::Tavrine::Game::Scene::Planet
{

struct PlanetSettings;

class PlanetTemplates
{
public:
    PlanetTemplates() = delete;

    // A bar with its drawable, kinematic rigid body, jump controller, trail and glow.
    static Engine::SceneTemplate ShortNoteBar(const PlanetSettings& settings, Engine::PhysicsWorld& physics);
    static Engine::SceneTemplate LongNoteBar(const PlanetSettings& settings, Engine::PhysicsWorld& physics);
    static Engine::SceneTemplate ShortNote(const PlanetSettings& settings, Engine::PhysicsWorld& physics);
    static Engine::SceneTemplate LongNote(const PlanetSettings& settings);
    static Engine::SceneTemplate Staff(const PlanetSettings& settings);

    // Puts the planet's components on planetObject and creates its pools' objects under it.
    static PlanetController& Build(Engine::SceneObject& planetObject, const PlanetSettings& settings,
                                   PlanetController::Wiring wiring);
};

} // namespace Korvale::Tavrine::Game::Scene::Planet
