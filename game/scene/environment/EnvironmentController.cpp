/*
 * Passes initialisation and the frame update on to the effects, the lights and the background, and
 * advances the clock it gave to the lights. A non-null planetController marks the whole as
 * initialised; until then updates do nothing.
 */
#include "game/scene/environment/EnvironmentController.h"

#include "engine/core/FrameClock.h"
#include "engine/scene/Scene.h"
#include "game/general/LoadedGame.h"
#include "game/scene/environment/BackgroundController.h"
#include "game/scene/environment/EffectsController.h"
#include "game/scene/environment/LightController.h"
#include "game/scene/planet/PlanetController.h"
#include "game/scene/pulse/SceneryClock.h"
#include "library/utils/ExceptionUtils.h"

namespace Korvale::Tavrine::Game::Scene::Environment
{

EnvironmentController::EnvironmentController(EffectsController* effects, LightController* lights,
                                             BackgroundController* background, Pulse::SceneryClock* clock)
    : effectsController(effects)
    , lightController(lights)
    , backgroundController(background)
    , sceneryClock(clock)
{
}

void EnvironmentController::Initialize(Planet::PlanetController* planet)
{
    // All five pointers are checked before anything is initialised, so a missing one throws while
    // the effects, lights and background are still untouched.
    Library::Utils::ExceptionUtils::AssertArgumentNotNull(planet, "planetController");
    Library::Utils::ExceptionUtils::AssertArgumentNotNull(effectsController, "effectsController");
    Library::Utils::ExceptionUtils::AssertArgumentNotNull(lightController, "lightController");
    Library::Utils::ExceptionUtils::AssertArgumentNotNull(backgroundController, "backgroundController");
    Library::Utils::ExceptionUtils::AssertArgumentNotNull(sceneryClock, "sceneryClock");
    effectsController->Initialize(planet->PlayedGame());
    lightController->Initialize(planet->PlayedGame(), sceneryClock);
    backgroundController->Initialize(planet, planet->PlayedGame().LevelDefinition().get());
    // Set last: if one of the calls above throws, Initialized stays false and PerformUpdate keeps
    // returning early.
    planetController = planet;
}

void EnvironmentController::PerformUpdate(bool isRunning)
{
    if (planetController == nullptr)
    {
        return;
    }
    if (isRunning)
    {
        // The clock moves before the lights update, so what they read from it belongs to this
        // frame. It is not advanced while isRunning is false.
        sceneryClock->PerformUpdate(planetController->Finalized(),
                                    Owner().OwningScene().Context().clock.DeltaTime());
    }
    effectsController->PerformUpdate(isRunning);
    lightController->PerformUpdate(isRunning);
    backgroundController->PerformUpdate(isRunning);
}

} // namespace Korvale::Tavrine::Game::Scene::Environment
