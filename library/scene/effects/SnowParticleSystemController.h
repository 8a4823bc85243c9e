#pragma once

// Snow: soft flakes that drift down slowly, each a little to its own side.

#include "engine/scene/SceneTemplate.h"
#include "library/scene/effects/WeatherParticleSystemController.h"

#include <memory>

namespace Korvale::Engine
{
class Material;
}

namespace Korvale::Library::Scene::Effects
{

class SnowParticleSystemController final : public WeatherParticleSystemController
{
public:
    // How far a flake's flight strays from straight down (0 none, 1 any direction).
    static constexpr float DRIFT_SPREAD = 0.3F;

    using WeatherParticleSystemController::WeatherParticleSystemController;

    // An object with the snow's particle system, drawn with `material` (a soft round spot), and its
    // controller.
    static Engine::SceneTemplate CreateTemplate(std::string name, Settings settings, Look look,
                                                std::shared_ptr<Engine::Material> material);
};

} // namespace Korvale::Library::Scene::Effects
