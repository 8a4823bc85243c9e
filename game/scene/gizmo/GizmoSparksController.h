#pragma once

// The burst of sparks a gizmo throws when a note collides with it, on the side of the gizmo the note
// came from. A component of the emitter's scene object, which carries the particle system.

#include "engine/core/Vector.h"
#include "engine/scene/Component.h"
#include "game/level/LevelSection.h"

namespace Korvale::Engine
{
class ParticleSystem;
}

namespace Korvale::Tavrine::Game::Scene::Gizmo
{

class GizmoSparksController final : public Engine::Component
{
public:
    // Sparks thrown by one burst.
    static constexpr int BURST_COUNT = 18;

    // The emitter faces the gizmo's top at first when sparksOnGizmoTop.
    void Initialize(bool sparksOnGizmoTop);
    // The particles take the side's sparks colour.
    void UpdateConfiguration(const Level::LevelSection::SideEffectsConfig& effectsConfig);
    // On the gizmo's top (or bottom) side: the emitter turns half round the gizmo's up axis through its
    // position when it faces the other side, then bursts.
    void Burst(bool onGizmoTop, Engine::Vector3 rotationBasePoint, Engine::Vector3 rotationAxis);
    bool SparksOnGizmoTop() const { return sparksOnGizmoTop; }

private:
    Engine::ParticleSystem* particles = nullptr;
    bool sparksOnGizmoTop = true;
};

} // namespace Korvale::Tavrine::Game::Scene::Gizmo
