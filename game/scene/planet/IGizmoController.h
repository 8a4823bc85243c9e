#pragma once

// A gizmo as the planet and its staves use it: the touch target of one hand on the planet's rim. It
// tells where it stands and how wide it is, whether the player holds its side, and takes the planet's
// feedback (rise and sink, enabled with a matched track and disabled with a muted one, sparks on a
// failed note). Its look is its own.

#include "engine/core/Vector.h"
#include "engine/scene/Component.h"
#include "game/scene/planet/CircularOrientation.h"

namespace Korvale::Engine
{
class Camera;
}

namespace Korvale::Tavrine::Game::Level
{
struct LevelDefinition;
}

namespace Korvale::Tavrine::Game::Scene::Planet
{

class PlanetController;

class IGizmoController : public Engine::Component
{
public:
    virtual void Initialize(PlanetController* planetController, const Level::LevelDefinition* level) = 0;

    // Degrees on the planet's circle (0 up, counter-clockwise) where the gizmo stands.
    virtual float BaseAngle() const = 0;
    // Half the diagonal of the gizmo's footprint.
    virtual float Radius() const = 0;
    // The player holds this side; set by the game's controls at a touch's start and end.
    virtual bool ActionInProgress() const = 0;
    virtual void SetActionInProgress(bool inProgress) = 0;
    virtual bool IsDisabled() const = 0;
    // Its place on the planet's surface, and the same place sunk by its own height.
    virtual Engine::Vector3 AppearanceTransitionTarget() const = 0;
    virtual Engine::Vector3 DisappearanceTransitionTarget() const = 0;

    // Rises from its sunk place to the surface after `delay` seconds.
    virtual void SetupApperanceTransition(float delay, float duration) = 0;
    // False when nothing was set up (a delay or duration of 0.001 s or less).
    virtual bool SetupTransition(float delay, float duration, Engine::Vector3 basePosition,
                                 Engine::Vector3 targetPosition) = 0;
    // This side's track was unmuted by a match / muted by a failure.
    virtual void EnableGizmo() = 0;
    virtual void DisableGizmo() = 0;
    // A note of this side failed; it came from the side its real direction gives.
    virtual void ProcessNoteFail(CircularOrientation staffDirection, bool noteInverted) = 0;
    // The half-angle of the zone in which a note can be matched, for the gizmo's torch.
    virtual void UpdateDevAngle(float devAngleDeg) = 0;
    virtual void PerformPostCameraUpdate(const Engine::Camera& sceneCamera) = 0;
};

} // namespace Korvale::Tavrine::Game::Scene::Planet
