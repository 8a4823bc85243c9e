/*
 * Looks up four pulse controllers on its own scene object, gives them the same game and clock, and
 * then updates them together in a fixed order. Initialize has to run first, as it fills the
 * pointers that the update uses.
 */
#include "game/scene/environment/LightController.h"

#include "engine/scene/SceneObject.h"
#include "game/scene/environment/AmbientLightController.h"
#include "game/scene/environment/LightColorController.h"
#include "game/scene/environment/LightDirectionController.h"
#include "game/scene/environment/LightIntensityController.h"
#include "library/utils/Exceptions.h"

namespace Korvale::Tavrine::Game::Scene::Environment
{

// Only Initialize uses this private template, so it can be defined in this source file, where the
// includes make the four controller types complete.
template <class T> T& LightController::Find() const
{
    T* found = Owner().GetComponent<T>();
    if (found == nullptr)
    {
        throw Library::Utils::InvalidOperationException(
            "Unable to initialize light controller - a light property controller is missing.");
    }
    return *found;
}

void LightController::Initialize(const General::LoadedGame& playedGame,
                                 const Pulse::SceneryClock* sceneryClock)
{
    // All four are looked up before the first is initialised, so a missing one throws before any
    // of them has been given the game.
    ambientLightController = &Find<AmbientLightController>();
    colorController = &Find<LightColorController>();
    rotationController = &Find<LightDirectionController>();
    intensityController = &Find<LightIntensityController>();
    ambientLightController->Initialize(playedGame, sceneryClock);
    colorController->Initialize(playedGame, sceneryClock);
    rotationController->Initialize(playedGame, sceneryClock);
    intensityController->Initialize(playedGame, sceneryClock);
}

void LightController::PerformUpdate(bool isRunning)
{
    // Before Initialize the ambient pointer is null, and the update does nothing.
    if (!isRunning || ambientLightController == nullptr)
    {
        return;
    }
    ambientLightController->UpdateLightPulse();
    colorController->UpdateLightPulse();
    rotationController->UpdateLightPulse();
    intensityController->UpdateLightPulse();
}

} // namespace Korvale::Tavrine::Game::Scene::Environment
