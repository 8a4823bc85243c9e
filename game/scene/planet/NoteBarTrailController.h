#pragma once

// The ribbon a note bar leaves behind when it jumps or explodes. The trail's object is moved out from
// under its bar once, so that the ribbon stays where it was drawn; it follows its bar explicitly after
// the camera has moved. Every bar of a long note's row but the last has its trail suspended, so that
// the row draws one ribbon.

#include "engine/scene/Component.h"

namespace Korvale::Engine
{
class Camera;
class TrailRenderer;
} // namespace Korvale::Engine

namespace Korvale::Tavrine::Game::Scene::Planet
{

class CircularNoteBarController;

class NoteBarTrailController final : public Engine::Component
{
public:
    enum class TrailType
    {
        Jump = 0,
        MatchedJump = 1,
        Explode = 2,
    };

    // Tuning values of the scene.
    struct Settings
    {
        // Pushed this far away from the camera behind its bar.
        float distanceFromBar = 0.0F;
        // An exploding bar's ribbon is lifted this far along the bar's up axis.
        float explodeYShift = 0.0F;
    };

    explicit NoteBarTrailController(Settings settings);

    void Initialize(CircularNoteBarController* noteBarController);
    // Starts a ribbon of the type's lifetime (cut to the staff's longest) and gradient.
    void EnableAndStartEmission(TrailType trailType);
    // The ribbon fades out.
    void StopEmision();
    // The ribbon is erased and hidden.
    void ClearAndDisable();
    bool Suspended() const { return suspended; }
    void SetSuspended(bool value);
    bool Emitting() const;
    void UpdatePosition(const Engine::Camera& sceneCamera);

private:
    Settings settings;
    CircularNoteBarController* noteBarController = nullptr;
    Engine::TrailRenderer* trailRenderer = nullptr;
    bool suspended = false;
    float barYShift = 0.0F;
};

} // namespace Korvale::Tavrine::Game::Scene::Planet
