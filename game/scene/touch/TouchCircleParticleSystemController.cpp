/*
 * Turns a matched touch into one mesh particle placed in the world under the finger. Initialize
 * has to come first, as it supplies the camera and the particle system, and UpdateConfiguration
 * must follow before the first HandleMatch. After that each match reads the colour from the
 * configuration last given.
 */
#include "game/scene/touch/TouchCircleParticleSystemController.h"

#include "engine/core/FrameClock.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "library/utils/ExceptionUtils.h"

namespace Korvale::Tavrine::Game::Scene::Touch
{

using Library::Utils::ExceptionUtils;

TouchCircleParticleSystemController::TouchCircleParticleSystemController(Settings tuning)
    : settings(tuning)
{
}

void TouchCircleParticleSystemController::Initialize(Engine::Camera* camera,
                                                     std::shared_ptr<Engine::Mesh> mesh)
{
    ExceptionUtils::AssertArgumentNotNull(camera, "sceneCamera");
    ExceptionUtils::AssertArgumentNotNull(mesh, "mesh");
    particleSystemComponent = Owner().GetComponent<Engine::ParticleSystem>();
    ExceptionUtils::AssertArgumentNotNull(particleSystemComponent, "particleSystemComponent");
    sceneCamera = camera;
    particleSystemComponent->SetRenderMode(Engine::ParticleRenderMode::Mesh);
    particleSystemComponent->SetRenderMesh(std::move(mesh));
    particleSystemComponent->Stop();
    particleSystemComponent->Clear();
}

void TouchCircleParticleSystemController::UpdateConfiguration(
    const Level::LevelSection::TouchEffectConfig* config)
{
    ExceptionUtils::AssertArgumentNotNull(config, "touchEffectConfig");
    touchEffectConfig = config;
}

void TouchCircleParticleSystemController::HandleMatch(Engine::Vector2 screenCoords)
{
    if (touchEffectConfig == nullptr)
    {
        throw Library::Utils::InvalidOperationException("Touch effect config not set.");
    }
    const float now = Owner().OwningScene().Context().clock.TimeSinceSceneLoad();
    if (now - lastEmitTime < settings.minEmitPeriod)
    {
        return;
    }
    // Moved only by a ring that is really emitted. With a period of 0.05, matches at 2.00, 2.03
    // and 2.06 give rings at 2.00 and 2.06. The initial -1000 lets the first match through.
    lastEmitTime = now;
    // The screen depth of the world origin, used to turn the flat touch point back into a world
    // point at the distance where the origin lies.
    const float depth = sceneCamera->WorldToScreenPoint({0, 0, 0}).z;
    Engine::ParticleSystem::EmitParams params;
    params.position = sceneCamera->ScreenToWorldPoint({screenCoords.x, screenCoords.y, depth});
    params.color = touchEffectConfig->color;
    params.applyShapeToPosition = false;
    particleSystemComponent->Emit(params);
}

} // namespace Korvale::Tavrine::Game::Scene::Touch
