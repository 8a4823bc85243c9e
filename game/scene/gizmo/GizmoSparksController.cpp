/*
 * Throws a fixed burst of particles and keeps the emitter on the requested side of the gizmo.
 * Initialize must run first, because the other methods use the particle system it looks up. The
 * remembered side changes only together with the emitter's transform, so repeated bursts on one
 * side move nothing.
 */
#include "game/scene/gizmo/GizmoSparksController.h"

#include "engine/render/ParticleSystem.h"
#include "engine/scene/SceneObject.h"
#include "library/utils/Exceptions.h"

namespace Korvale::Tavrine::Game::Scene::Gizmo
{

void GizmoSparksController::Initialize(bool onTop)
{
    particles = Owner().GetComponent<Engine::ParticleSystem>();
    if (particles == nullptr)
    {
        throw Library::Utils::InvalidOperationException(
            "Unable to initialize gizmo sparks - no particle system on their object.");
    }
    particles->SetPlayOnStart(false);
    sparksOnGizmoTop = onTop;
}

void GizmoSparksController::UpdateConfiguration(const Level::LevelSection::SideEffectsConfig& effectsConfig)
{
    particles->SetStartColor(effectsConfig.gizmoEffectsConfig.sparksColor);
}

void GizmoSparksController::Burst(bool onGizmoTop, Engine::Vector3 rotationBasePoint,
                                  Engine::Vector3 rotationAxis)
{
    Engine::Transform& transform = Owner().GetTransform();
    if (onGizmoTop != sparksOnGizmoTop)
    {
        const Engine::Quaternion halfTurn = Engine::Quaternion::AngleAxis(180.0F, rotationAxis);
        // The offset from the base point is turned, not the position itself, so the emitter keeps
        // its distance from that point.
        transform.SetPosition(rotationBasePoint + halfTurn * (transform.Position() - rotationBasePoint));
        const Engine::Quaternion parentRotation =
            transform.Parent() != nullptr ? transform.Parent()->Rotation() : Engine::Quaternion{};
        // The half turn is in world space, so the parent's rotation is wrapped around it before it
        // joins the local rotation.
        transform.SetLocalRotation(parentRotation.Inverse() * halfTurn * parentRotation *
                                   transform.LocalRotation());
        sparksOnGizmoTop = onGizmoTop;
    }
    particles->Emit(BURST_COUNT);
}

} // namespace Korvale::Tavrine::Game::Scene::Gizmo
