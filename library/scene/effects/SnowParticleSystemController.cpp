/*
 * Builds the template for a snow object, with the particle system and its controller on the same
 * root, where the controller looks for it. Settings and look are captured by value, so later
 * changes to the caller's copies do not reach the template.
 */
#include "library/scene/effects/SnowParticleSystemController.h"

#include "engine/render/ParticleSystem.h"
#include "engine/scene/SceneObject.h"

namespace Korvale::Library::Scene::Effects
{

Engine::SceneTemplate SnowParticleSystemController::CreateTemplate(std::string name, Settings settings,
                                                                   Look look,
                                                                   std::shared_ptr<Engine::Material> material)
{
    return {std::move(name), [settings, look, material = std::move(material)](Engine::SceneObject& root)
            {
                auto& particles = root.AddComponent<Engine::ParticleSystem>();
                particles.SetMaterial(material);
                particles.SetShape(Engine::ParticleShape::Box);
                // The x value lasts only until the controller initialises and fits the emitter to
                // the view.
                particles.SetShapeScale({1.0F, 0.01F, 0.01F});
                // The spread gives flakes differing directions, where rain passes none.
                particles.SetStartDirection({0, -1, 0}, DRIFT_SPREAD);
                particles.SetStartSpeed(look.startSpeed);
                particles.SetStartLifetime(look.startLifetime);
                particles.SetStartSize(look.startSize);
                particles.SetMaxParticles(look.maxParticles);
                root.AddComponent<SnowParticleSystemController>(settings);
            }};
}

} // namespace Korvale::Library::Scene::Effects
