#pragma once

// One of the planet's two touch targets on its rim. It stands at its base angle, rises out of the
// planet before the first notes arrive and sinks back when the song ends, takes the active section's
// colours for its side, brightens with its side's staff pulse, dims while its side's track is muted
// after a failure, and throws sparks on the side a failed note came from. Drawn as an outlined block;
// its glow, its sparks and its torch (the beam that shows where its notes can be matched) are objects
// of their own that it drives.

#include "engine/core/Vector.h"
#include "engine/scene/SceneTemplate.h"
#include "game/level/LevelSection.h"
#include "game/scene/planet/IGizmoController.h"
#include "library/utils/Event.h"
#include "library/utils/LinearColorChanger.h"
#include "library/utils/LinearFloatChanger.h"

namespace Korvale::Engine
{
class IFrameClock;
class MeshRenderer;
} // namespace Korvale::Engine

namespace Korvale::Tavrine::Game::Level
{
class LevelProgressDescription;
}

namespace Korvale::Tavrine::Game::Scene::Pulse
{
class StaffPulseProvider;
}

namespace Korvale::Tavrine::Game::General
{
class LoadedGame;
}

namespace Korvale::Tavrine::Game::Scene::Environment
{
class EnvironmentMaterials;
}

namespace Korvale::Tavrine::Game::Scene::Gizmo
{

class GizmoGlowController;
class GizmoSparksController;
class TorchController;

class GizmoController final : public Planet::IGizmoController
{
public:
    // A section's highlighted colour waits for the first half of its pre part to pass.
    static constexpr float PRE_PART_COLORS_UPDATE_RATIO = 0.5F;
    // A disabled gizmo pulses with this share of its side's pulse.
    static constexpr float DISABLED_RELATIVE_PULSE_COEF = 0.25F;
    static constexpr float ANGLE_DEG = 45.0F;

    struct Settings
    {
        // Degrees on the planet's circle (0 up, counter-clockwise).
        float baseAngle = 90.0F;
        // Seconds the body takes to brighten again after its track was unmuted.
        float enablingDuration = 0.3F;
        // Object units of the outline per unit of the sections' gizmo outline width.
        float outlineWidthUnit = 0.004F;
        // Builds the torch: an object with a drawable and a TorchController.
        Engine::SceneTemplate torchTemplate;
        // What the level's gizmo material names; required when a level names one.
        const Environment::EnvironmentMaterials* materials = nullptr;
    };

    GizmoController(Settings settings, GizmoGlowController* glowController,
                    GizmoSparksController* sparksController);
    ~GizmoController() override;

    void Initialize(Planet::PlanetController* planetController, const Level::LevelDefinition* level) override;
    float BaseAngle() const override { return settings.baseAngle; }
    float Radius() const override { return radius; }
    bool ActionInProgress() const override { return isActionInProgress; }
    void SetActionInProgress(bool inProgress) override { isActionInProgress = inProgress; }
    bool IsDisabled() const override { return isDisabled; }
    Engine::Vector3 AppearanceTransitionTarget() const override { return apperanceTransitionTarget; }
    Engine::Vector3 DisappearanceTransitionTarget() const override { return disapperanceTransitionTarget; }
    void SetupApperanceTransition(float delay, float duration) override;
    void SetupDisapperanceTransition(float delay, float duration);
    bool SetupTransition(float delay, float duration, Engine::Vector3 basePosition,
                         Engine::Vector3 targetPosition) override;
    void EnableGizmo() override;
    void DisableGizmo() override;
    void ProcessNoteFail(Planet::CircularOrientation staffDirection, bool noteInverted) override;
    void UpdateDevAngle(float devAngleDeg) override;
    void PerformPostCameraUpdate(const Engine::Camera& sceneCamera) override;

    // Once per running frame.
    void PerformUpdate();
    void HandleLevelActiveSectionChange(int oldSectionIndex, int newSectionIndex);
    float GetRelativePulse() const;

    bool IsLeft() const { return isLeft; }
    Planet::PlanetController* PlanetController() const { return planetController; }
    float DevAngleDeg() const { return devAngleDeg; }
    TorchController* Torch() const { return torch; }
    bool TransitionScheduled() const { return transitionScheduled; }
    bool TransitionInProgress() const { return transitionInProgress; }
    Engine::Color BodyColor() const;
    float FrameDeltaTime() const;

private:
    void PlaceOnSurface();
    void UpdateRotation();
    void InitTransitionTargets();
    void InitTorch();
    void UpdateAppearanceTransition();
    void UpdateAppearanceTransition(float relativeProgress);
    void UpdateSectionColors();
    void UpdateMaterialProperties();

    Settings settings;
    GizmoGlowController* glowController;
    GizmoSparksController* sparksController;
    TorchController* torch = nullptr;
    Planet::PlanetController* planetController = nullptr;
    const Pulse::StaffPulseProvider* staffPulseProvider = nullptr;
    const Level::LevelDefinition* level = nullptr;
    const General::LoadedGame* playedGame = nullptr;
    Level::LevelProgressDescription* timeline = nullptr;
    Library::Utils::Event<>::Token sectionChangedToken = 0;
    const Level::LevelSection* activeLevelSection = nullptr;
    const Engine::IFrameClock* clock = nullptr;
    Engine::MeshRenderer* drawable = nullptr;
    bool isLeft = false;

    Library::Utils::LinearColorChanger bodyColorChanger;
    Library::Utils::LinearColorChanger outlineColorChanger;
    Library::Utils::LinearFloatChanger outlineWidthChanger;
    Engine::Color bodyBaseColor;
    Engine::Color bodyDisabledColor;
    Engine::Color bodyHighlightedColor;
    Engine::Color bodyHighlightedFutureColor;
    bool isDisabled = false;
    bool isActionInProgress = false;
    float radius = 0.0F;
    float devAngleDeg = 0.0F;

    Engine::Vector3 apperanceTransitionTarget;
    Engine::Vector3 disapperanceTransitionTarget;
    bool transitionScheduled = false;
    bool transitionInProgress = false;
    float transitionDelay = 0.0F;
    float transitionDuration = 0.0F;
    float transitionProgressFromScheduled = 0.0F;
    Engine::Vector3 transitionBasePosition;
    Engine::Vector3 transitionTargetPosition;
};

} // namespace Korvale::Tavrine::Game::Scene::Gizmo
