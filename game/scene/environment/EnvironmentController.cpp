#include "game/scene/environment/EnvironmentController.h"

#include "game/general/LoadedGame.h"
#include "game/scene/environment/BackgroundController.h"
#include "game/scene/environment/EffectsController.h"
#include "game/scene/environment/LightController.h"
#include "game/scene/planet/PlanetController.h"
#include "library/utils/ExceptionUtils.h"

namespace Korvale::Tavrine::Game::Scene::Environment
{

EnvironmentController::EnvironmentController(EffectsController* effects, LightController* lights,
                                             BackgroundController* background)
    : effectsController(effects)
    , lightController(lights)
    , backgroundController(background)
{
}

void EnvironmentController::Initialize(Planet::PlanetController* planet)
{
    Library::Utils::ExceptionUtils::AssertArgumentNotNull(planet, "planetController");
    Library::Utils::ExceptionUtils::AssertArgumentNotNull(effectsController, "effectsController");
    Library::Utils::ExceptionUtils::AssertArgumentNotNull(lightController, "lightController");
    Library::Utils::ExceptionUtils::AssertArgumentNotNull(backgroundController, "backgroundController");
    effectsController->Initialize(planet->PlayedGame());
    lightController->Initialize(planet->PlayedGame());
    backgroundController->Initialize(planet, planet->PlayedGame().LevelDefinition().get());
    planetController = planet;
}

void EnvironmentController::PerformUpdate(bool isRunning)
{
    if (planetController == nullptr)
    {
        return;
    }
    effectsController->PerformUpdate(isRunning);
    lightController->PerformUpdate(isRunning);
    backgroundController->PerformUpdate(isRunning);
}

} // namespace Korvale::Tavrine::Game::Scene::Environment
