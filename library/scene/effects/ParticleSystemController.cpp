/*
 * Creates a particle effect under the camera's object and returns its controller already
 * initialised. The controller is looked up by this base type, so the template decides which kind
 * of effect it is.
 */
#include "library/scene/effects/ParticleSystemController.h"

#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/SceneTemplate.h"
#include "library/utils/ExceptionUtils.h"

namespace Korvale::Library::Scene::Effects
{

ParticleSystemController&
ParticleSystemController::InstantiateInScene(const Engine::SceneTemplate& effectTemplate,
                                             Engine::Camera* sceneCamera)
{
    // Checked before the copy is made, so a null camera adds nothing to the scene.
    Utils::ExceptionUtils::AssertArgumentNotNull(sceneCamera, "sceneCamera");
    Engine::SceneObject& copy = effectTemplate.Instantiate(sceneCamera->Owner());
    auto* controller = copy.GetComponent<ParticleSystemController>();
    if (controller == nullptr)
    {
        throw Utils::InvalidOperationException("Particle effect template '" + effectTemplate.Name() +
                                               "' has no particle system controller.");
    }
    // A virtual call: a derived controller completes its own set-up here too.
    controller->Initialize(*sceneCamera);
    return *controller;
}

void ParticleSystemController::Initialize(Engine::Camera& sceneCamera)
{
    static_cast<void>(sceneCamera);
    // WeatherParticleSystemController runs this step before its own, which already uses pSystem.
    pSystem = Owner().GetComponent<Engine::ParticleSystem>();
    if (pSystem == nullptr)
    {
        throw Utils::InvalidOperationException("A particle system controller needs a particle system.");
    }
}

} // namespace Korvale::Library::Scene::Effects
