#pragma once

// Places the game's camera so that the planet fits any screen shape, flies it in on a horizontal arc
// at the start of a level, and moves it towards the planet and back with the camera pulse of the
// playing section. A component of the camera's scene object.

#include "engine/core/Vector.h"
#include "engine/render/AnimationCurve.h"
#include "engine/scene/Component.h"
#include "game/scene/pulse/PulseProvider.h"

#include <memory>
#include <optional>

namespace Korvale::Engine
{
class Camera;
}

namespace Korvale::Tavrine::Game::Scene::Planet
{
class PlanetController;
}

namespace Korvale::Tavrine::Game::Scene::Camera
{

class CameraController final : public Engine::Component, public Pulse::PulseProvider::IPulseCallback
{
public:
    // The visible half-height and half-width are these multiples of the planet's radius, at least.
    static constexpr float VERTICAL_PLANET_VIS_COEF = 1.4F;
    static constexpr float HORIZONTAL_PLANET_VIS_COEF = 1.6F;
    // Seconds the flight lasts beyond the gizmos' first appearance.
    static constexpr float INIT_TRANSITION_BONUS_TIME = 1.4F;

    struct Settings
    {
        bool isCameraPulsing = true;
        // The flight starts this many times the default distance away from the planet...
        float initialTransitionDistanceCoef = 2.0F;
        // ...and this many degrees round it on a horizontal circle.
        float initialTransitionAngle = 60.0F;
        // Maps the flight's elapsed share to its progress; linear when not given.
        std::optional<Engine::AnimationCurve> initialTransitionCurve;
    };

    explicit CameraController(Settings settings);

    // Finds its camera and computes the default position; argument-null failure naming
    // planetController.
    void Initialize(Planet::PlanetController* planetController);
    // When the game starts: the flight, unless the gizmos appear at once.
    void SetupInitialTransition();
    void PerformUpdate(bool isRunning);
    bool ShouldRecalculateDefaultCameraPos() const;
    void RecalculateDefaultCameraPos();
    // The camera's depth at a pulse of the section.
    float CalculateCameraZ(float relativePulse, const Level::LevelSection& section) const;
    Engine::Vector3 GetInitTransitionPosition(float relativeProgress) const;

    bool IsPulsing(const Level::LevelSection& section) const override;
    float GetPulsePeriod(const Level::LevelSection& section) const override;
    void UpdatePulseTransition(const Level::ActivePartDescription& currentPart) override;
    void StartPulseTransition(float relativePulse, const Level::LevelSection& section,
                              const Level::ActivePartDescription& currentPart) override;
    void EndPulseTransition() override;
    void UpdateControlledProperty(float relativePulse, const Level::LevelSection& section) override;

    bool IsInitialTransitionConfigured() const { return initialTransitionTime > 0.001F; }
    bool InitialTransitionStarted() const { return initialTransitionStarted; }
    Engine::Vector3 CameraDefaultPos() const { return cameraDefaultPos; }
    Engine::Camera* SceneCamera() const { return sceneCamera; }

private:
    void UpdateCameraPosition(Engine::Vector3 newPosition);
    void StartInitialTransition();
    void UpdateInitialTransition();
    void StopInitialTransition();
    float GetVisibleMinVertical(float radius) const;
    float GetVisibleMinHorizontal(float radius) const;
    Engine::Vector3 PlanetPosition() const;

    Settings settings;
    Engine::Camera* sceneCamera = nullptr;
    std::unique_ptr<Pulse::PulseProvider> pulseProvider;
    Planet::PlanetController* planetController = nullptr;
    Engine::Vector2 lastScreenSize;
    Engine::Vector3 cameraDefaultPos;
    float cameraZAtMoveStart = -1.0F;
    float targetCameraZDif = -1.0F;
    float initialTransitionTime = 0.0F;
    float initialTransitionProgressTime = 0.0F;
    bool initialTransitionStarted = false;
    bool isPulseTransitionInProgress = false;
};

} // namespace Korvale::Tavrine::Game::Scene::Camera
