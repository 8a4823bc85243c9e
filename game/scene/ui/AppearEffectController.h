#pragma once

// The burst that accompanies a star or a tick of the result: the symbol's own flash, sparks, a
// spreading ring and a soft glow, each in the level's reward colours.

#include "engine/scene/Component.h"
#include "game/level/LevelSpecification.h"

namespace Korvale::Engine
{
class ParticleSystem;
}

namespace Korvale::Tavrine::Game::Scene::UI
{

class AppearEffectController final : public Engine::Component
{
public:
    struct Wiring
    {
        Engine::ParticleSystem* starAppearParticleSystem = nullptr;
        Engine::ParticleSystem* sparksParticleSystem = nullptr;
        Engine::ParticleSystem* ringParticleSystem = nullptr;
        Engine::ParticleSystem* glowParticleSystem = nullptr;
    };

    // All four must be given (argument-null failures naming them).
    explicit AppearEffectController(Wiring wiring);

    // An argument-null failure naming `appearanceConfig` without one.
    void Initialize(const Level::LevelSpecification::AppearanceConfig* appearanceConfig);

    const Wiring& Systems() const { return wiring; }

private:
    Wiring wiring;
};

} // namespace Korvale::Tavrine::Game::Scene::UI
