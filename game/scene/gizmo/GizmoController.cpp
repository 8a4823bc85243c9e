/*
 * Turns section changes, note failures and frame ticks into the position, colours and effects of
 * one touch target. Initialize must come first: it fixes the side, places the body and derives the
 * two end points that the rise and the sinking use. The timeline's section event then sets colour
 * targets, and PerformUpdate moves the transition and the colour changers on by the frame time.
 * UpdateMaterialProperties alone writes the drawable's overrides, so state changes that must show
 * at once call it themselves.
 */
#include "game/scene/gizmo/GizmoController.h"

#include "engine/core/FrameClock.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "game/general/LoadedGame.h"
#include "game/general/TimingConfig.h"
#include "game/level/ActivePartDescription.h"
#include "game/level/LevelDefinition.h"
#include "game/level/LevelProgressDescription.h"
#include "game/scene/environment/EnvironmentMaterials.h"
#include "game/scene/gizmo/GizmoGlowController.h"
#include "game/scene/gizmo/GizmoSparksController.h"
#include "game/scene/gizmo/TorchController.h"
#include "game/scene/planet/PlanetController.h"
#include "game/scene/pulse/StaffPulseProvider.h"
#include "library/utils/ExceptionUtils.h"
#include "library/utils/MathUtils.h"
#include "library/utils/RendererUtils.h"

#include <algorithm>
#include <cmath>

namespace Korvale::Tavrine::Game::Scene::Gizmo
{
namespace
{

using Library::Utils::MathUtils;
using Library::Utils::RendererUtils;

Engine::Color Mix(Engine::Color a, Engine::Color b, float t)
{
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

} // namespace

GizmoController::GizmoController(Settings tuning, GizmoGlowController* glow, GizmoSparksController* sparks)
    : settings(tuning)
    , glowController(glow)
    , sparksController(sparks)
{
    Library::Utils::ExceptionUtils::AssertArgumentNotNull(glow, "glowController");
    Library::Utils::ExceptionUtils::AssertArgumentNotNull(sparks, "sparksController");
}

GizmoController::~GizmoController()
{
    // The section callback holds a bare this, so it must be removed here. That is done only while
    // the game still has the stored timeline, because a replaced one may no longer exist.
    if (timeline != nullptr && timeline == playedGame->LevelProgressDescription())
    {
        timeline->ActiveSectionChanged().Unsubscribe(sectionChangedToken);
    }
}

void GizmoController::Initialize(Planet::PlanetController* planet,
                                 const Level::LevelDefinition* levelDefinition)
{
    Library::Utils::ExceptionUtils::AssertArgumentNotNull(planet, "planetController");
    Library::Utils::ExceptionUtils::AssertArgumentNotNull(levelDefinition, "level");
    playedGame = &planet->PlayedGame();
    timeline = playedGame->LevelProgressDescription();
    // Checked before the subscription, so a failed call leaves a null timeline and the destructor
    // has nothing to undo.
    if (timeline == nullptr)
    {
        throw Library::Utils::InvalidOperationException(
            "Unable to initialize gizmo - the game's level is not loaded.");
    }
    planetController = planet;
    level = levelDefinition;
    clock = &Owner().OwningScene().Context().clock;
    sectionChangedToken = timeline->ActiveSectionChanged().Subscribe(
        [this](int oldSectionIndex, int newSectionIndex)
        { HandleLevelActiveSectionChange(oldSectionIndex, newSectionIndex); });
    staffPulseProvider = dynamic_cast<const Pulse::StaffPulseProvider*>(planet->StaffPulseProvider());
    // The planet's left gizmo must be set before this call, or this one takes the right side's
    // colours. The side is settled here because the sparks need it just below.
    isLeft = planet->GizmoLeft() == this;
    drawable = Owner().GetComponent<Engine::MeshRenderer>();
    sparksController->Initialize(isLeft);
    glowController->Initialize(this);
    const Engine::Vector3 scale = Owner().GetTransform().LocalScale();
    // Half the footprint's diagonal, not half a side: the body stands turned by ANGLE_DEG about
    // its up axis, so with a square footprint a corner points along the rim.
    radius = MathUtils::CalculateDiagonal(scale.x, scale.z) / 2.0F;
    // The order matters: the transition targets are read from the position and rotation set here.
    PlaceOnSurface();
    InitTransitionTargets();
    InitTorch();
}

void GizmoController::InitTorch()
{
    if (!settings.torchTemplate.IsSet())
    {
        return;
    }
    // At the scene's root, beside the planet, so that the beam is placed in the planet's frame.
    Engine::SceneObject& holder = Owner().OwningScene().CreateObject(Owner().Name() + "Torch");
    torch = settings.torchTemplate.Instantiate(holder).GetComponent<TorchController>();
    Library::Utils::ExceptionUtils::AssertArgumentNotNull(torch, "torchTemplate");
    torch->Initialize(this);
}

void GizmoController::UpdateDevAngle(float angle)
{
    devAngleDeg = angle;
    if (torch != nullptr)
    {
        torch->UpdateDevAngle(angle);
    }
}

void GizmoController::PlaceOnSurface()
{
    Engine::Transform& transform = Owner().GetTransform();
    const Engine::Vector3 planet = planetController->Owner().GetTransform().LocalPosition();
    // With the default 90 degrees the point lies straight left of the planet's centre. The body's
    // own z is kept below, so only its place in the plane changes.
    const Engine::Vector2 onRim =
        MathUtils::GetCoordsOnCircle(settings.baseAngle, planetController->Radius());
    transform.SetLocalPosition({planet.x + onRim.x, planet.y + onRim.y, transform.LocalPosition().z});
    UpdateRotation();
}

void GizmoController::UpdateRotation()
{
    // The second factor applies first: the block turns about its own up axis, then tilts to the
    // base angle. Up therefore points away from the planet's centre, (-1, 0, 0) at 90 degrees,
    // which the sinking direction relies on.
    Owner().GetTransform().SetLocalRotation(Engine::Quaternion::AngleAxis(settings.baseAngle, {0, 0, 1}) *
                                            Engine::Quaternion::AngleAxis(ANGLE_DEG, {0, 1, 0}));
}

void GizmoController::InitTransitionTargets()
{
    const Engine::Transform& transform = Owner().GetTransform();
    apperanceTransitionTarget = transform.LocalPosition();
    const Engine::Vector3 up = transform.LocalRotation() * Engine::Vector3{0, 1, 0};
    // One body height towards the planet's centre: with a y scale of 2, the sunken body stands 2
    // units below its place on the rim.
    disapperanceTransitionTarget = apperanceTransitionTarget - up * transform.LocalScale().y;
}

void GizmoController::SetupApperanceTransition(float delay, float duration)
{
    if (!SetupTransition(delay, duration, disapperanceTransitionTarget, apperanceTransitionTarget))
    {
        glowController->HandleGizmoTransitionStart();
        // Without a rise there is no moment to light the torch in; it shows with the gizmo.
        if (torch != nullptr)
        {
            torch->Show();
        }
    }
}

void GizmoController::SetupDisapperanceTransition(float delay, float duration)
{
    SetupTransition(delay, duration, apperanceTransitionTarget, disapperanceTransitionTarget);
}

bool GizmoController::SetupTransition(float delay, float duration, Engine::Vector3 basePosition,
                                      Engine::Vector3 targetPosition)
{
    // Both values must be above the threshold, so a zero delay also means no transition. This
    // keeps the later division by the duration away from zero.
    if (delay <= MathUtils::ZERO_THRESHOLD || duration <= MathUtils::ZERO_THRESHOLD)
    {
        return false;
    }
    transitionScheduled = true;
    transitionInProgress = false;
    transitionProgressFromScheduled = 0.0F;
    transitionDelay = delay;
    transitionDuration = duration;
    transitionBasePosition = basePosition;
    transitionTargetPosition = targetPosition;
    // Puts the body at its starting point at once, so a rising gizmo waits out the delay sunk in
    // the planet.
    UpdateAppearanceTransition(0.0F);
    return true;
}

void GizmoController::UpdateAppearanceTransition()
{
    if (!transitionScheduled && !transitionInProgress)
    {
        return;
    }
    // One clock runs through delay and movement, so time past the delay is not lost: with a delay
    // of 2 and a duration of 1, a frame ending at 2.1 is already at t = 0.1.
    transitionProgressFromScheduled += FrameDeltaTime();
    if (transitionScheduled && transitionProgressFromScheduled >= transitionDelay)
    {
        transitionScheduled = false;
        transitionInProgress = true;
        glowController->HandleGizmoTransitionStart();
    }
    if (!transitionInProgress)
    {
        return;
    }
    const float elapsed = transitionProgressFromScheduled - transitionDelay;
    const float t = elapsed / transitionDuration;
    UpdateAppearanceTransition(std::min(t, 1.0F));
    // The torch appears once the time left fits its own angle change: with a movement of 1 second
    // and an angle change of 0.3, from about 0.7 seconds on.
    if (torch != nullptr && !torch->IsShown() && transitionDuration - elapsed <= torch->AngleChangeDuration())
    {
        torch->Show();
    }
    if (t >= 1.0F)
    {
        transitionInProgress = false;
    }
}

void GizmoController::UpdateAppearanceTransition(float relativeProgress)
{
    // Squaring makes the movement start slowly: half the time covers a quarter of the way, while 0
    // and 1 still map to the end points.
    const float eased = relativeProgress * relativeProgress;
    Owner().GetTransform().SetLocalPosition(transitionBasePosition +
                                            (transitionTargetPosition - transitionBasePosition) * eased);
}

void GizmoController::HandleLevelActiveSectionChange(int oldSectionIndex, int newSectionIndex)
{
    if (newSectionIndex < 0)
    {
        return;
    }
    activeLevelSection = level->levelSections[static_cast<std::size_t>(newSectionIndex)].get();
    const auto& appearance = activeLevelSection->appearanceConfig;
    const auto& config = isLeft ? appearance.leftAppearanceConfig : appearance.rightAppearanceConfig;
    bodyBaseColor = config.gizmoColor;
    bodyDisabledColor = config.gizmoDisabledColor;
    bodyHighlightedFutureColor = config.gizmoHighlightedColor;
    float changeDuration = 0.0F;
    // The first section has nothing to fade from, so its colours apply at once. The material is
    // set only here, so later sections keep it.
    if (oldSectionIndex < 0)
    {
        const std::string& material = level->appearanceConfig.gizmoMaterial;
        if (!material.empty() && drawable != nullptr)
        {
            Library::Utils::ExceptionUtils::AssertArgumentNotNull(settings.materials, "materials");
            drawable->SetMaterial(settings.materials->Find(material));
        }
        bodyColorChanger.ChangeImmediate(bodyBaseColor);
        outlineColorChanger.ChangeImmediate(config.gizmoOutlineColor);
        outlineWidthChanger.ChangeImmediate(config.gizmoOutlineWidth);
        bodyHighlightedColor = bodyHighlightedFutureColor;
    }
    else
    {
        const Level::ActivePartDescription* current = timeline->CurrentPart();
        changeDuration =
            General::TimingConfig::PRE_PART_COMPL_RATIO * (current != nullptr ? current->duration : 0.0F);
        // A disabled gizmo fades to the new section's disabled colour, so a section change does
        // not light up a muted track.
        bodyColorChanger.StartChange(isDisabled ? bodyDisabledColor : bodyBaseColor, changeDuration);
        outlineColorChanger.StartChange(config.gizmoOutlineColor, changeDuration);
        outlineWidthChanger.StartChange(config.gizmoOutlineWidth, changeDuration);
    }
    const auto& effects = activeLevelSection->effectsConfig;
    sparksController->UpdateConfiguration(isLeft ? effects.leftEffectsConfig : effects.rightEffectsConfig);
    glowController->HandleLevelActiveSectionChange(oldSectionIndex, *activeLevelSection, isLeft,
                                                   changeDuration);
    UpdateMaterialProperties();
}

void GizmoController::UpdateSectionColors()
{
    const Level::ActivePartDescription* current = timeline->CurrentPart();
    // During a pre part the old highlight stays until half of it has passed: with a duration of 4
    // the switch comes at 2. Otherwise the pending colour is taken over at once, and repeating
    // that changes nothing.
    if (current != nullptr && current->type == Level::ActivePartDescription::PartType::Pre &&
        current->timeProgress < current->duration * PRE_PART_COLORS_UPDATE_RATIO)
    {
        return;
    }
    bodyHighlightedColor = bodyHighlightedFutureColor;
    glowController->UpdateHighlightedColor();
}

float GizmoController::GetRelativePulse() const
{
    return staffPulseProvider != nullptr ? staffPulseProvider->RelativePulse(isLeft) : 0.0F;
}

void GizmoController::UpdateMaterialProperties()
{
    float t = GetRelativePulse();
    if (isDisabled)
    {
        // A side pulse of 0.8 becomes 0.2 here, for the body and, through UpdateColor below, for
        // the glow.
        t *= DISABLED_RELATIVE_PULSE_COEF;
    }
    if (drawable != nullptr)
    {
        Engine::MaterialPropertyBlock& overrides = drawable->MutableOverrides();
        RendererUtils::SetMaterialPropertyColor(Mix(bodyColorChanger.CurrentColor(), bodyHighlightedColor, t),
                                                overrides);
        RendererUtils::SetMaterialPropertyOutlineColor(outlineColorChanger.CurrentColor(), overrides);
        RendererUtils::SetMaterialPropertyOutlineWidth(
            outlineWidthChanger.CurrentValue() * settings.outlineWidthUnit, overrides);
        RendererUtils::SetMaterialPropertyObjectScale(Owner().GetTransform().LocalScale(), overrides);
    }
    glowController->UpdateColor(t);
}

Engine::Color GizmoController::BodyColor() const
{
    return drawable != nullptr ? drawable->Overrides().GetColor(RendererUtils::COLOR_IDENTIFIER)
                               : bodyColorChanger.CurrentColor();
}

float GizmoController::FrameDeltaTime() const
{
    return clock != nullptr ? clock->DeltaTime() : 0.0F;
}

void GizmoController::DisableGizmo()
{
    if (isDisabled)
    {
        return;
    }
    isDisabled = true;
    // Dims without a fade, and is written out below so that it shows before the next
    // PerformUpdate.
    bodyColorChanger.ChangeImmediate(bodyDisabledColor);
    glowController->HandleGizmoDisabled();
    UpdateMaterialProperties();
}

void GizmoController::EnableGizmo()
{
    if (!isDisabled)
    {
        return;
    }
    isDisabled = false;
    bodyColorChanger.StartChange(bodyBaseColor, settings.enablingDuration);
    glowController->HandleGizmoEnabled(settings.enablingDuration);
    UpdateMaterialProperties();
}

void GizmoController::ProcessNoteFail(Planet::CircularOrientation staffDirection, bool noteInverted)
{
    using Planet::CircularOrientation;
    CircularOrientation direction = staffDirection;
    if (noteInverted)
    {
        direction = direction == CircularOrientation::Clockwise ? CircularOrientation::CounterClockwise
                                                                : CircularOrientation::Clockwise;
    }
    // On the left gizmo counter-clockwise means top, on the right clockwise does. A clockwise
    // staff with an inverted note on the left gizmo was flipped above to counter-clockwise, so it
    // bursts on top.
    const bool onTop = isLeft ? direction == CircularOrientation::CounterClockwise
                              : direction == CircularOrientation::Clockwise;
    const Engine::Transform& transform = Owner().GetTransform();
    sparksController->Burst(onTop, transform.Position(), transform.Up());
}

void GizmoController::PerformUpdate()
{
    // The transition comes first because it may start the glow, whose own update follows. The
    // highlight and the changers move before UpdateMaterialProperties, which would otherwise write
    // the previous frame's colours.
    UpdateAppearanceTransition();
    UpdateSectionColors();
    const float deltaTime = FrameDeltaTime();
    bodyColorChanger.PerformUpdate(deltaTime);
    outlineColorChanger.PerformUpdate(deltaTime);
    outlineWidthChanger.PerformUpdate(deltaTime);
    glowController->PerformUpdate();
    UpdateMaterialProperties();
    if (torch != nullptr)
    {
        torch->PerformUpdate();
    }
}

void GizmoController::PerformPostCameraUpdate(const Engine::Camera& sceneCamera)
{
    glowController->UpdateTransform(sceneCamera);
}

} // namespace Korvale::Tavrine::Game::Scene::Gizmo
