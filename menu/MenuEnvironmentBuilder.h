#pragma once

// Builds the scene behind the menu's screens on one object: the solid background and gradient
// planes, the pool of note bars (boxes with an outline and a rigid body in the engine's physics
// world) and the environment controller that runs them.

#include "engine/core/Vector.h"
#include "menu/MenuEnvironmentController.h"
#include "menu/MenuNoteBarController.h"

namespace Korvale::Engine
{
class Camera;
class SceneObject;
} // namespace Korvale::Engine

namespace Korvale::Tavrine::Menu
{

class MenuEnvironmentBuilder
{
public:
    struct Settings
    {
        MenuEnvironmentController::Settings environment;
        MenuNoteBarController::Settings noteBar;
        // Bars made up front: the most that can fly at once.
        int noteBarPoolCapacity = 32;
        // The bar's size in world units before the music's pulse scales it.
        Engine::Vector3 noteBarScale{1.0F, 4.0F, 1.0F};
        float noteBarMass = 1.0F;
        float noteBarLinearDrag = 0.1F;
        float noteBarAngularDrag = 0.2F;
        bool noteBarUseGravity = false;
    };

    MenuEnvironmentBuilder() = delete;

    // The planes are made at the scene's root, the pool and the controller on `environmentObject`.
    static MenuEnvironmentController& Build(Engine::SceneObject& environmentObject, const Settings& settings,
                                            Engine::Camera& camera);
};

} // namespace Korvale::Tavrine::Menu
