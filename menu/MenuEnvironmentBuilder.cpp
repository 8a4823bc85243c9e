#include "menu/MenuEnvironmentBuilder.h"

#include "engine/physics/RigidBody.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/SceneTemplate.h"
#include "menu/MenuNoteBarsReservoir.h"

#include <memory>

namespace Korvale::Tavrine::Menu
{
namespace
{

// Opaque along its top edge and clear along its bottom one: fitted against an edge of the view,
// the gradient is strongest there and fades towards the middle.
std::shared_ptr<Engine::Mesh> CreateFadingQuad()
{
    auto mesh = Engine::Mesh::CreateQuad();
    mesh->Colors().clear();
    for (const Engine::Vector3& vertex : mesh->Vertices())
    {
        mesh->Colors().push_back({1, 1, 1, vertex.y > 0.0F ? 1.0F : 0.0F});
    }
    mesh->MarkModified();
    return mesh;
}

Engine::SceneObject& BuildPlane(Engine::Scene& scene, const char* name, std::shared_ptr<Engine::Mesh> mesh,
                                int queueOffset, Engine::BlendMode blend)
{
    auto material =
        std::make_shared<Engine::Material>(name, "Unlit", Engine::Material::QUEUE_BACKGROUND + queueOffset);
    material->SetBlend(blend);
    // Behind everything: the bars and the screens are drawn over the planes wherever they stand.
    material->SetDepthWrite(false);
    Engine::SceneObject& plane = scene.CreateObject(name);
    auto& renderer = plane.AddComponent<Engine::MeshRenderer>();
    renderer.SetMesh(std::move(mesh));
    renderer.SetMaterial(std::move(material));
    return plane;
}

Engine::SceneTemplate NoteBarTemplate(const MenuEnvironmentBuilder::Settings& settings,
                                      Engine::PhysicsWorld& physics)
{
    auto cube = Engine::Mesh::CreateCube();
    auto material =
        std::make_shared<Engine::Material>("MenuNoteBar", "Outlined", Engine::Material::QUEUE_TRANSPARENT);
    // Only the faces towards the camera, so a fading bar does not show its far side through itself.
    material->SetCull(Engine::CullMode::Back);
    return {"MenuNoteBar", [settings, &physics, cube, material](Engine::SceneObject& root)
            {
                root.GetTransform().SetLocalScale(settings.noteBarScale);
                auto& renderer = root.AddComponent<Engine::MeshRenderer>();
                renderer.SetMesh(cube);
                renderer.SetMaterial(material);
                Engine::RigidBodySettings body;
                body.kinematic = true;
                body.mass = settings.noteBarMass;
                body.linearDrag = settings.noteBarLinearDrag;
                body.angularDrag = settings.noteBarAngularDrag;
                body.useGravity = settings.noteBarUseGravity;
                // The bars pass through each other: a stream, not a pile.
                body.detectCollisions = false;
                root.AddComponent<Engine::RigidBody>(physics, body);
                root.AddComponent<MenuNoteBarController>(settings.noteBar);
            }};
}

} // namespace

MenuEnvironmentController& MenuEnvironmentBuilder::Build(Engine::SceneObject& environmentObject,
                                                         const Settings& settings, Engine::Camera& camera)
{
    Engine::Scene& scene = environmentObject.OwningScene();
    MenuEnvironmentController::Wiring wiring;
    wiring.sceneCamera = &camera;
    wiring.solidQuad =
        &BuildPlane(scene, "BackgroundSolid", Engine::Mesh::CreateQuad(), 0, Engine::BlendMode::Opaque);
    wiring.gradQuad =
        &BuildPlane(scene, "BackgroundGradient", CreateFadingQuad(), 1, Engine::BlendMode::Alpha);
    environmentObject.AddComponent<MenuNoteBarsReservoir>(NoteBarTemplate(settings, scene.Context().physics),
                                                          settings.noteBarPoolCapacity);
    return environmentObject.AddComponent<MenuEnvironmentController>(settings.environment, wiring,
                                                                     scene.Context().clock);
}

} // namespace Korvale::Tavrine::Menu
