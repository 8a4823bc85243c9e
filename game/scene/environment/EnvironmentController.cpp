#include "game/scene/environment/EnvironmentController.h"

#include "game/general/LoadedGame.h"
#include "game/scene/environment/BackgroundController.h"
#include "game/scene/environment/LightController.h"
#include "game/scene/planet/PlanetController.h"
#include "library/utils/ExceptionUtils.h"

namespace Korvale::Tavrine::Game::Scene::Environment
{

EnvironmentController::EnvironmentController(LightController* lights, BackgroundController* background)
    : lightController(lights)
    , backgroundController(background)
{
}

void EnvironmentController::Initialize(Planet::PlanetController* planet)
{
    Library::Utils::ExceptionUtils::AssertArgumentNotNull(planet, "planetController");
    Library::Utils::ExceptionUtils::AssertArgumentNotNull(lightController, "lightController");
    Library::Utils::ExceptionUtils::AssertArgumentNotNull(backgroundController, "backgroundController");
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
    lightController->PerformUpdate(isRunning);
    backgroundController->PerformUpdate(isRunning);
}

} // namespace Korvale::Tavrine::Game::Scene::Environment
