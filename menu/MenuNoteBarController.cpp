/*
 * Carries one bar through its cycle of waiting, being thrown, flying and being put away.
 * Initialize must run first, since the other steps use the body, drawable and original scale it
 * finds. ThrowInScene stores the environment whose colours each later update reads, and Deactivate
 * resets motion and age for the next throw. Size and outline follow the pulse scale, while opacity
 * combines the bar's depth with the visibility passed in.
 */
#include "menu/MenuNoteBarController.h"

#include "engine/core/FrameClock.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/Drawable.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "library/utils/ExceptionUtils.h"
#include "library/utils/MathUtils.h"
#include "library/utils/RendererUtils.h"
#include "menu/MenuEnvironmentController.h"

#include <algorithm>
#include <cmath>

namespace Korvale::Tavrine::Menu
{

using Library::Utils::RendererUtils;

namespace
{

Engine::Color WithAlphaScaled(Engine::Color color, float factor)
{
    color.a *= factor;
    return color;
}

} // namespace

MenuNoteBarController::MenuNoteBarController(Settings barSettings)
    : settings(barSettings)
{
    // DepthVisibility divides by this difference, so it must not be close to zero; NaN is refused
    // as well.
    if (!(std::abs(settings.fadeEndZ - settings.fadeStartZ) > Library::Utils::MathUtils::ZERO_THRESHOLD))
    {
        throw Library::Utils::ArgumentOutOfRangeException("fadeEndZ");
    }
}

void MenuNoteBarController::Initialize()
{
    rigidBody = Owner().GetComponent<Engine::RigidBody>();
    drawable = Owner().GetComponent<Engine::Drawable>();
    if (rigidBody == nullptr || drawable == nullptr)
    {
        throw Library::Utils::InvalidOperationException("A menu note bar needs a rigid body and a drawable.");
    }
    // Read before any pulse is applied, since every later size is worked out from it.
    origScale = Owner().GetTransform().LocalScale();
    Deactivate();
}

void MenuNoteBarController::ThrowInScene(const MenuEnvironmentController* environment,
                                         Engine::Vector3 position, Engine::Vector3 force,
                                         Engine::Vector3 relativeForcePosition, float relativeVisibility,
                                         float scaleCoef)
{
    Library::Utils::ExceptionUtils::AssertArgumentNotNull(environment, "environmentController");
    environmentController = environment;
    Engine::Transform& transform = Owner().GetTransform();
    Owner().SetActive(true);
    transform.SetPosition(position);
    // The scale comes before the impulse point, which is measured on the box at its pulsed size.
    UpdateScale(scaleCoef);
    // A kinematic body does not respond to impulses, so this has to come before the impulse.
    rigidBody->SetKinematic(false);
    const Engine::Vector3 scale = transform.LocalScale();
    // Maps 0..1 to half the box either side of its centre: 1 along a 4-unit up axis lies 2 units
    // above the centre, 0.5 at the centre itself. An impulse off the centre can also set the bar
    // spinning.
    const Engine::Vector3 point = position +
                                  transform.Right() * ((relativeForcePosition.x - 0.5F) * scale.x) +
                                  transform.Up() * ((relativeForcePosition.y - 0.5F) * scale.y) +
                                  transform.Forward() * ((relativeForcePosition.z - 0.5F) * scale.z);
    rigidBody->AddImpulseAtPosition(force, point);
    UpdateAppearance(relativeVisibility, scaleCoef);
}

void MenuNoteBarController::PerformUpdate(float relativeVisibility, float scaleCoef)
{
    timeSinceActivated += Owner().OwningScene().Context().clock.DeltaTime();
    UpdateAppearance(relativeVisibility, scaleCoef);
    UpdateScale(scaleCoef);
}

void MenuNoteBarController::Deactivate()
{
    Owner().SetActive(false);
    rigidBody->SetVelocity({});
    rigidBody->SetAngularVelocity({});
    rigidBody->SetKinematic(true);
    // ThrowInScene does not reset the age, so the next flight relies on this line to start from
    // zero.
    timeSinceActivated = 0.0F;
}

void MenuNoteBarController::UpdateScale(float scaleCoef)
{
    // Scaled from the original size, not the current one, so pulses don't build up: (1, 4, 1) at
    // 1.25 is (1.25, 5, 1.25).
    Owner().GetTransform().SetLocalScale(origScale * scaleCoef);
}

bool MenuNoteBarController::IsActive() const
{
    return Owner().IsActiveSelf();
}

float MenuNoteBarController::DepthVisibility() const
{
    const float z = Owner().GetTransform().Position().z;
    // With the fade running from 60 to 140, a depth of 80 gives 1 - 20 / 80 = 0.75. The formula
    // also holds when the end lies below the start.
    return std::clamp(1.0F - (z - settings.fadeStartZ) / (settings.fadeEndZ - settings.fadeStartZ), 0.0F,
                      1.0F);
}

// Needs the environment that ThrowInScene stores, so it can't run on a bar that was never thrown.
void MenuNoteBarController::UpdateAppearance(float relativeVisibility, float scaleCoef)
{
    const float factor = DepthVisibility() * relativeVisibility;
    Engine::MaterialPropertyBlock& overrides = drawable->MutableOverrides();
    RendererUtils::SetMaterialPropertyColor(WithAlphaScaled(environmentController->NoteColor(), factor),
                                            overrides);
    RendererUtils::SetMaterialPropertyOutlineColor(
        WithAlphaScaled(environmentController->NoteOutlineColor(), factor), overrides);
    // At a pulse scale of 1.2 with the default settings, the width is 0.2 * 0.5 + 0.1 = 0.2.
    RendererUtils::SetMaterialPropertyOutlineWidth(
        (scaleCoef - 1.0F) * settings.outlineScaleBonusMultiplier + settings.baseOutlineWidth, overrides);
    // The outline is measured in the bar's own units, so the shader needs the size it is drawn at.
    RendererUtils::SetMaterialPropertyObjectScale(origScale * scaleCoef, overrides);
}

} // namespace Korvale::Tavrine::Menu
