#pragma once

// A particle effect of the scenery, driven by its owner: set up with the scene's camera, updated once
// per frame, and given new settings (start colour, how densely it emits) that it may move to over a
// time. The particle system itself sits on the same scene object.

#include "engine/core/Vector.h"
#include "engine/scene/Component.h"

namespace Korvale::Engine
{
class Camera;
class ParticleSystem;
class SceneTemplate;
} // namespace Korvale::Engine

namespace Korvale::Library::Scene::Effects
{

struct ParticleEffectSettings
{
    Engine::Color particleStartColor{1, 1, 1, 1};
    // 0 emits at the effect's lowest rate, 1 at its highest.
    float emittingIntensity = 0.0F;
};

class ParticleSystemController : public Engine::Component
{
public:
    // Copies `effectTemplate` as a child of the camera's object and initialises the copy's controller
    // with the camera. Argument-null failure naming sceneCamera; an invalid operation when the copy
    // has no controller.
    static ParticleSystemController& InstantiateInScene(const Engine::SceneTemplate& effectTemplate,
                                                        Engine::Camera* sceneCamera);

    // Finds the particle system on the same object; an invalid operation when there is none.
    virtual void Initialize(Engine::Camera& sceneCamera);
    virtual void PerformUpdate(bool isRunning) = 0;
    // A change duration of 0.001 s or less takes the settings at once.
    virtual void UpdateConfig(const ParticleEffectSettings& config, float changeDuration) = 0;

    Engine::ParticleSystem& ParticleSystem() const { return *pSystem; }

protected:
    Engine::ParticleSystem* pSystem = nullptr;
};

} // namespace Korvale::Library::Scene::Effects
