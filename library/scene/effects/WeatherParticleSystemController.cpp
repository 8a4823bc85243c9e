/*
 * Moves colour and emission towards the latest settings and keeps the emitter fitted to the view.
 * UpdateConfig starts both changes, PerformUpdate advances them while running, and Apply copies
 * their current values to the particle system. Initialize has to come first, since it stores the
 * camera and particle system the others use.
 */
#include "library/scene/effects/WeatherParticleSystemController.h"

#include "engine/core/FrameClock.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"

#include <algorithm>

namespace Korvale::Library::Scene::Effects
{

WeatherParticleSystemController::WeatherParticleSystemController(Settings tuning)
    : settings(tuning)
{
}

void WeatherParticleSystemController::Initialize(Engine::Camera& camera)
{
    ParticleSystemController::Initialize(camera);
    sceneCamera = &camera;
    // The rate is the multiplier's to give; the system's own rate stays one particle a second.
    pSystem->SetEmissionRate(1.0F);
    Apply();
    FitToView();
}

void WeatherParticleSystemController::FitToView()
{
    const Engine::Transform& cameraTransform = sceneCamera->Owner().GetTransform();
    const Engine::Vector3 centre =
        cameraTransform.Position() + cameraTransform.Forward() * settings.distanceFromCamera;
    // Reusing the centre's depth puts both edge points at the same depth, so the lengths below are
    // half the view's width and height there.
    const float depth = sceneCamera->WorldToViewportPoint(centre).z;
    const Engine::Vector3 right = sceneCamera->ViewportToWorldPoint({1.0F, 0.5F, depth});
    const Engine::Vector3 top = sceneCamera->ViewportToWorldPoint({0.5F, 1.0F, depth});
    Engine::Transform& transform = Owner().GetTransform();
    // Local coordinates suffice because the parent is the camera's object. A half height of 5 with
    // a coefficient of 1 gives y = 5.
    transform.SetLocalPosition(
        {0.0F, (centre - top).Length() * settings.heightCoef, settings.distanceFromCamera});
    const Engine::Vector3 shape = pSystem->ShapeScale();
    pSystem->SetShapeScale({2.0F * (centre - right).Length() * settings.widthCoef, shape.y, shape.z});
}

float WeatherParticleSystemController::EmissionRateFor(float intensity) const
{
    // With rates 0 and 60, intensity 0.5 gives 30 and 1.5 is clamped to give 60.
    return settings.minEmissionRate +
           (settings.maxEmissionRate - settings.minEmissionRate) * std::clamp(intensity, 0.0F, 1.0F);
}

void WeatherParticleSystemController::UpdateConfig(const ParticleEffectSettings& config, float changeDuration)
{
    startParticleColorColorChanger.StartChange(config.particleStartColor, changeDuration);
    emissionIntensityChanger.StartChange(config.emittingIntensity, changeDuration);
    // Applied here as well, so a change that takes effect at once shows even while not running.
    Apply();
}

void WeatherParticleSystemController::Apply()
{
    pSystem->SetStartColor(startParticleColorColorChanger.CurrentColor());
    pSystem->SetEmissionRateMultiplier(EmissionRateFor(emissionIntensityChanger.CurrentValue()));
}

void WeatherParticleSystemController::PerformUpdate(bool isRunning)
{
    if (isRunning)
    {
        const Engine::IFrameClock& clock = Owner().OwningScene().Context().clock;
        startParticleColorColorChanger.PerformUpdate(clock);
        emissionIntensityChanger.PerformUpdate(clock);
        Apply();
    }
    // Done even when not running, so the emitter still follows a changed view.
    FitToView();
}

} // namespace Korvale::Library::Scene::Effects
