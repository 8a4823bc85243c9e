#pragma once

// Rain: thin streaks that fall fast and straight down across the whole view.

#include "engine/scene/SceneTemplate.h"
#include "library/scene/effects/WeatherParticleSystemController.h"

#include <memory>

namespace Korvale::Engine
{
class Material;
}

namespace Korvale::Library::Scene::Effects
{

class RainParticleSystemController final : public WeatherParticleSystemController
{
public:
    // The streak's width as a share of its length.
    static constexpr float STREAK_WIDTH_RATIO = 0.06F;

    using WeatherParticleSystemController::WeatherParticleSystemController;

    // An object with the rain's particle system, drawn with `material`, and its controller.
    static Engine::SceneTemplate CreateTemplate(std::string name, Settings settings, Look look,
                                                std::shared_ptr<Engine::Material> material);
};

} // namespace Korvale::Library::Scene::Effects
