#pragma once

// Weather over the whole view (rain, snow): the emitter stands along the top edge of the view at a
// fixed distance in front of the camera and spans its width, so the particles fall across all of it
// whatever the screen's shape. Its start colour and emission rate follow the settings, moving to new
// ones over the time they are given. A child of the camera's object.

#include "library/scene/effects/ParticleSystemController.h"
#include "library/utils/LinearColorChanger.h"
#include "library/utils/LinearFloatChanger.h"

#include <cstddef>

namespace Korvale::Library::Scene::Effects
{

class WeatherParticleSystemController : public ParticleSystemController
{
public:
    struct Settings
    {
        // Particles a second at intensity 0 and 1.
        float minEmissionRate = 0.0F;
        float maxEmissionRate = 60.0F;
        float distanceFromCamera = 12.0F;
        // The emitter's height above the view's centre and its width, as shares of half the view's
        // height and of the view's width.
        float heightCoef = 1.0F;
        float widthCoef = 1.0F;
    };

    // How the particles look and fly, given by the kind of weather.
    struct Look
    {
        float startSpeed = 4.0F;
        // Long enough for a particle to cross the view.
        float startLifetime = 4.0F;
        float startSize = 0.1F;
        std::size_t maxParticles = 256;
    };

    explicit WeatherParticleSystemController(Settings settings);

    void Initialize(Engine::Camera& sceneCamera) override;
    void PerformUpdate(bool isRunning) override;
    void UpdateConfig(const ParticleEffectSettings& config, float changeDuration) override;

    // Places the emitter at the top of the view and stretches it across.
    void FitToView();
    // The emission multiplier for an intensity, clamped to 0..1.
    float EmissionRateFor(float intensity) const;

private:
    void Apply();

    Settings settings;
    Engine::Camera* sceneCamera = nullptr;
    Utils::LinearColorChanger startParticleColorColorChanger;
    Utils::LinearFloatChanger emissionIntensityChanger;
};

} // namespace Korvale::Library::Scene::Effects
