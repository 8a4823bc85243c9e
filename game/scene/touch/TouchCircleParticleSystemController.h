#pragma once

// One side's touch effect: a ring that appears under the player's finger when a note of that side is
// matched, in the active section's touch colour, at most once per minimum period. The ring's growth
// and fading are its particle system's; this emits one particle per match.

#include "engine/core/Vector.h"
#include "engine/scene/Component.h"
#include "game/level/LevelSection.h"

#include <memory>

namespace Korvale::Engine
{
class Camera;
class Mesh;
class ParticleSystem;
} // namespace Korvale::Engine

namespace Korvale::Tavrine::Game::Scene::Touch
{

class TouchCircleParticleSystemController final : public Engine::Component
{
public:
    struct Settings
    {
        // Seconds that must pass between two rings of one side.
        float minEmitPeriod = 0.05F;
    };

    explicit TouchCircleParticleSystemController(Settings settings);

    // Argument-null failures naming sceneCamera and mesh. Takes the particle system on the same object,
    // draws each particle as `mesh`, and stops it with no particles out.
    void Initialize(Engine::Camera* sceneCamera, std::shared_ptr<Engine::Mesh> mesh);
    // Argument-null failure naming touchEffectConfig; the configuration must outlive its use (it is
    // the level's).
    void UpdateConfiguration(const Level::LevelSection::TouchEffectConfig* touchEffectConfig);
    // A match under the screen point (pixels, origin at the bottom left). An invalid operation
    // "Touch effect config not set." before the first configuration.
    void HandleMatch(Engine::Vector2 screenCoords);

    Engine::ParticleSystem& ParticleSystem() const { return *particleSystemComponent; }

private:
    Settings settings;
    Engine::Camera* sceneCamera = nullptr;
    Engine::ParticleSystem* particleSystemComponent = nullptr;
    const Level::LevelSection::TouchEffectConfig* touchEffectConfig = nullptr;
    float lastEmitTime = -1000.0F;
};

} // namespace Korvale::Tavrine::Game::Scene::Touch
