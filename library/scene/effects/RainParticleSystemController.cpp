/*
 * Builds the template for a rain object, whose function adds a particle system and its controller
 * to the root on instantiation. The streak mesh is made once, outside that function, and each copy
 * is handed the same one.
 */
#include "library/scene/effects/RainParticleSystemController.h"

#include "engine/render/Mesh.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/SceneObject.h"

namespace Korvale::Library::Scene::Effects
{

Engine::SceneTemplate RainParticleSystemController::CreateTemplate(std::string name, Settings settings,
                                                                   Look look,
                                                                   std::shared_ptr<Engine::Material> material)
{
    auto streak = Engine::Mesh::CreateQuad();
    for (Engine::Vector3& vertex : streak->Vertices())
    {
        // Only x shrinks, so a vertex at x = 0.5 moves to 0.03 and the streak keeps its length.
        vertex.x *= STREAK_WIDTH_RATIO;
    }
    // The vertices were edited in place through references, so the mesh is told of the change.
    streak->MarkModified();
    return {std::move(name),
            [settings, look, material = std::move(material),
             streak = std::shared_ptr<Engine::Mesh>(std::move(streak))](Engine::SceneObject& root)
            {
                auto& particles = root.AddComponent<Engine::ParticleSystem>();
                particles.SetMaterial(material);
                particles.SetShape(Engine::ParticleShape::Box);
                // FitToView later replaces x with the view's width but keeps the thin y and z.
                particles.SetShapeScale({1.0F, 0.01F, 0.01F});
                particles.SetStartDirection({0, -1, 0});
                particles.SetStartSpeed(look.startSpeed);
                particles.SetStartLifetime(look.startLifetime);
                particles.SetStartSize(look.startSize);
                particles.SetMaxParticles(look.maxParticles);
                particles.SetRenderMode(Engine::ParticleRenderMode::Mesh);
                particles.SetRenderMesh(streak);
                root.AddComponent<RainParticleSystemController>(settings);
            }};
}

} // namespace Korvale::Library::Scene::Effects
