/*
 * Fades a glow object in and out with the level's sections, tints it with the gizmo's pulse and
 * places it from the gizmo towards the camera. The gizmo drives it: section changes set the colour
 * targets, PerformUpdate moves the fades on, and UpdateColor writes the mixed colour. The glow
 * shows only once a section enables it and HandleGizmoTransitionStart has been called, and it is
 * hidden again when a fade-out has ended.
 */
#include "game/scene/gizmo/GizmoGlowController.h"

#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/SceneObject.h"
#include "game/scene/gizmo/GizmoController.h"
#include "library/utils/ExceptionUtils.h"
#include "library/utils/RendererUtils.h"

#include <cmath>

namespace Korvale::Tavrine::Game::Scene::Gizmo
{
namespace
{

Engine::Color Transparent(Engine::Color color)
{
    return {color.r, color.g, color.b, 0.0F};
}

Engine::Color Mix(Engine::Color a, Engine::Color b, float t)
{
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

} // namespace

void GizmoGlowController::Initialize(GizmoController* gizmo)
{
    Library::Utils::ExceptionUtils::AssertArgumentNotNull(gizmo, "gizmoController");
    gizmoController = gizmo;
    drawable = Owner().GetComponent<Engine::MeshRenderer>();
    yOffsetChanger.ChangeImmediate(START_Y);
    colorChanger.ChangeImmediate(Engine::Color{1, 1, 1, 0});
    Show(false);
}

void GizmoGlowController::Show(bool shown)
{
    Owner().SetActive(shown);
}

void GizmoGlowController::UpdateSectionGlowEnabledState(const Level::LevelSection& levelSection)
{
    const auto& appearance = levelSection.appearanceConfig;
    apperanceConfig =
        gizmoController->IsLeft() ? &appearance.leftAppearanceConfig : &appearance.rightAppearanceConfig;
    // The highlighted colour's alpha alone decides whether a section glows. Switching off does not
    // hide the object here, because PerformUpdate does so after the fade-out.
    sectionGlowEnabled = apperanceConfig->gizmoGlowHighlightedColor.a > ENABLED_ALPHA_THRESHOLD;
    if (sectionGlowEnabled && preparedForGlow)
    {
        Show(true);
    }
}

void GizmoGlowController::HandleLevelActiveSectionChange(int oldSectionIndex,
                                                         const Level::LevelSection& newSection, bool isLeft,
                                                         float changeDuration)
{
    // Saved first, as UpdateSectionGlowEnabledState overwrites both and the fade-out still needs
    // the old colour.
    const Level::LevelSection::SideAppearanceConfig* oldConfig = apperanceConfig;
    const bool wasEnabled = sectionGlowEnabled;
    const auto& appearance = newSection.appearanceConfig;
    const auto& config = isLeft ? appearance.leftAppearanceConfig : appearance.rightAppearanceConfig;
    UpdateSectionGlowEnabledState(newSection);
    if (oldSectionIndex < 0)
    {
        if (sectionGlowEnabled)
        {
            colorChanger.ChangeImmediate(config.gizmoGlowColor);
            highlightedColor = config.gizmoGlowHighlightedColor;
        }
        return;
    }
    if (sectionGlowEnabled && wasEnabled)
    {
        colorChanger.StartChange(config.gizmoGlowColor, changeDuration);
    }
    else if (sectionGlowEnabled)
    {
        // Starting from the new colour at zero alpha makes the fade change only the opacity. The
        // highlight stays transparent until UpdateHighlightedColor brings in the real one.
        colorChanger.ChangeImmediate(Transparent(config.gizmoGlowColor));
        colorChanger.StartChange(config.gizmoGlowColor, changeDuration);
        highlightedColor = Transparent(config.gizmoGlowHighlightedColor);
    }
    else if (wasEnabled && oldConfig != nullptr)
    {
        colorChanger.StartChange(Transparent(oldConfig->gizmoGlowColor), changeDuration);
    }
}

void GizmoGlowController::HandleGizmoTransitionStart()
{
    // Only the first transition counts; a later one, such as the sinking, changes nothing.
    if (preparedForGlow)
    {
        return;
    }
    preparedForGlow = true;
    if (sectionGlowEnabled)
    {
        Show(true);
        yOffsetChanger.StartChange(CENTER_Y, CENTER_Y_CHANGE_DURATION);
    }
    else
    {
        // There is no glow to move now, but a later section that glows must find the offset at the
        // centre already.
        yOffsetChanger.ChangeImmediate(CENTER_Y);
    }
}

void GizmoGlowController::HandleGizmoDisabled()
{
    if (sectionGlowEnabled)
    {
        colorChanger.ChangeImmediate(apperanceConfig->gizmoGlowDisabledColor);
    }
}

void GizmoGlowController::HandleGizmoEnabled(float enablingDuration)
{
    if (sectionGlowEnabled)
    {
        colorChanger.StartChange(apperanceConfig->gizmoGlowColor, enablingDuration);
    }
}

void GizmoGlowController::UpdateColor(float colorT)
{
    if (sectionGlowEnabled)
    {
        WriteColor(Mix(colorChanger.CurrentColor(), highlightedColor, std::clamp(colorT, 0.0F, 1.0F)));
    }
    else if (Owner().IsActiveSelf())
    {
        // A glow that is fading out takes no highlight, so the pulse cannot brighten it again.
        WriteColor(colorChanger.CurrentColor());
    }
}

void GizmoGlowController::WriteColor(Engine::Color color)
{
    if (drawable != nullptr)
    {
        Library::Utils::RendererUtils::SetMaterialPropertyColor(color, drawable->MutableOverrides());
    }
}

void GizmoGlowController::UpdateHighlightedColor()
{
    if (sectionGlowEnabled)
    {
        highlightedColor = apperanceConfig->gizmoGlowHighlightedColor;
    }
}

void GizmoGlowController::PerformUpdate()
{
    const float deltaTime = gizmoController->FrameDeltaTime();
    // The colour moves even with the section's glow off, so that a fade-out can finish before the
    // object is hidden below.
    colorChanger.PerformUpdate(deltaTime);
    if (sectionGlowEnabled)
    {
        yOffsetChanger.PerformUpdate(deltaTime);
    }
    else if (!colorChanger.IsChanging())
    {
        Show(false);
    }
}

void GizmoGlowController::UpdateTransform(const Engine::Camera& sceneCamera)
{
    if (!sectionGlowEnabled)
    {
        return;
    }
    const Engine::Transform& gizmo = gizmoController->Owner().GetTransform();
    const Engine::Vector3 up = gizmo.Up();
    // The offset counts in body heights: 0.5 at a y scale of 2 lifts the point by 1 along the
    // gizmo's up.
    const Engine::Vector3 base =
        gizmo.Position() + up * (yOffsetChanger.CurrentValue() * gizmo.LocalScale().y);
    const Engine::Vector3 toCamera = (sceneCamera.Owner().GetTransform().Position() - base).Normalized();
    Engine::Transform& transform = Owner().GetTransform();
    // Dividing by a z near zero would throw the glow far away. Otherwise the step covers the
    // section's distance in depth: with toCamera (0.6, 0, -0.8) and a distance of 0.4 the factor
    // is 0.5, which moves the glow by (0.3, 0, -0.4).
    if (std::abs(toCamera.z) <= MIN_VIEW_Z)
    {
        transform.SetPosition({});
        return;
    }
    // Towards the camera along the line of sight, by the section's distance in depth.
    transform.SetPosition(base + toCamera * std::abs(apperanceConfig->gizmoGlowZDistance / toCamera.z));
}

} // namespace Korvale::Tavrine::Game::Scene::Gizmo
