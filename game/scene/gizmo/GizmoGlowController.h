#pragma once

// The soft glow above a gizmo: it rises out of the planet with the gizmo, takes the section's glow
// colours, brightens towards its highlighted colour with the gizmo's pulse, dims while the gizmo is
// disabled, and always stands a little towards the camera so it is drawn over the gizmo. Sections
// whose highlighted glow colour is (almost) transparent have no glow.

#include "engine/core/Vector.h"
#include "engine/scene/Component.h"
#include "game/level/LevelSection.h"
#include "library/utils/LinearColorChanger.h"
#include "library/utils/LinearFloatChanger.h"

namespace Korvale::Engine
{
class Camera;
class MeshRenderer;
} // namespace Korvale::Engine

namespace Korvale::Tavrine::Game::Scene::Gizmo
{

class GizmoController;

class GizmoGlowController final : public Engine::Component
{
public:
    // Where the glow's centre settles above the gizmo, in gizmo heights, and how long it takes.
    static constexpr float CENTER_Y = 0.38F;
    static constexpr float CENTER_Y_CHANGE_DURATION = 1.75F;
    static constexpr float START_Y = -0.5F;
    static constexpr float ENABLED_ALPHA_THRESHOLD = 0.01F;
    // Closer to the line of sight than this, the glow is put away at the world's origin.
    static constexpr float MIN_VIEW_Z = 0.7F;

    // Hidden at first; argument-null failure naming gizmoController.
    void Initialize(GizmoController* gizmoController);
    void UpdateSectionGlowEnabledState(const Level::LevelSection& levelSection);
    void HandleLevelActiveSectionChange(int oldSectionIndex, const Level::LevelSection& newSection,
                                        bool isLeft, float changeDuration);
    // Only the first call counts.
    void HandleGizmoTransitionStart();
    void HandleGizmoDisabled();
    void HandleGizmoEnabled(float enablingDuration);
    void UpdateColor(float colorT);
    void UpdateHighlightedColor();
    void PerformUpdate();
    void UpdateTransform(const Engine::Camera& sceneCamera);

    bool SectionGlowEnabled() const { return sectionGlowEnabled; }
    bool PreparedForGlow() const { return preparedForGlow; }
    Engine::Color CurrentColor() const { return colorChanger.CurrentColor(); }
    Engine::Color HighlightedColor() const { return highlightedColor; }
    float YOffset() const { return yOffsetChanger.CurrentValue(); }

private:
    void Show(bool shown);
    void WriteColor(Engine::Color color);

    Library::Utils::LinearColorChanger colorChanger;
    Library::Utils::LinearFloatChanger yOffsetChanger;
    GizmoController* gizmoController = nullptr;
    const Level::LevelSection::SideAppearanceConfig* apperanceConfig = nullptr;
    bool preparedForGlow = false;
    bool sectionGlowEnabled = false;
    Engine::Color highlightedColor;
    Engine::MeshRenderer* drawable = nullptr;
};

} // namespace Korvale::Tavrine::Game::Scene::Gizmo
