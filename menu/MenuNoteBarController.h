#pragma once

// One note bar of the menu's scenery: a rigid body that the environment throws in from an edge of
// the view, that tumbles through the scene, pulses in size with the menu music, takes the
// environment's current note colours and fades as it drifts away from the camera. While idle in
// its pool it is hidden and kinematic.

#include "engine/core/Vector.h"
#include "engine/scene/Component.h"

namespace Korvale::Engine
{
class Drawable;
class RigidBody;
} // namespace Korvale::Engine

namespace Korvale::Tavrine::Menu
{

class MenuEnvironmentController;

class MenuNoteBarController final : public Engine::Component
{
public:
    struct Settings
    {
        // World depths between which the bar fades from fully shown to gone; they must differ.
        float fadeStartZ = 60.0F;
        float fadeEndZ = 140.0F;
        // The outline's width in the bar's own units at the music's resting pulse, and what each unit
        // of pulse scale above 1 adds to it.
        float baseOutlineWidth = 0.1F;
        float outlineScaleBonusMultiplier = 0.5F;
    };

    // An argument-out-of-range failure naming `fadeEndZ` when the two depths are equal.
    explicit MenuNoteBarController(Settings settings);

    // Once, as the pool creates the bar: notes the scale it was made with, finds its body and
    // drawable on its own object (an invalid-operation failure when one is missing) and puts it away.
    void Initialize();
    // Shows the bar at `position` scaled by `scaleCoef`, hands it to the physics engine and gives
    // it `force` as an impulse at the point `relativeForcePosition` (0..1 across each of its own
    // axes) of its box. The bar keeps the rotation it was given. A missing environment is an
    // argument-null failure naming `environmentController`.
    void ThrowInScene(const MenuEnvironmentController* environmentController, Engine::Vector3 position,
                      Engine::Vector3 force, Engine::Vector3 relativeForcePosition, float relativeVisibility,
                      float scaleCoef);
    // Once per frame while in flight.
    void PerformUpdate(float relativeVisibility, float scaleCoef);
    // Hidden, stopped and kinematic again, ready to be thrown anew.
    void Deactivate();
    void UpdateScale(float scaleCoef);

    float TimeSinceActivated() const { return timeSinceActivated; }
    bool IsActive() const;
    Engine::Vector3 OrigScale() const { return origScale; }
    // 0..1 from the bar's depth alone: 1 before the fade starts, 0 past its end.
    float DepthVisibility() const;

private:
    void UpdateAppearance(float relativeVisibility, float scaleCoef);

    Settings settings;
    Engine::RigidBody* rigidBody = nullptr;
    Engine::Drawable* drawable = nullptr;
    Engine::Vector3 origScale{1, 1, 1};
    float timeSinceActivated = 0.0F;
    const MenuEnvironmentController* environmentController = nullptr;
};

} // namespace Korvale::Tavrine::Menu
