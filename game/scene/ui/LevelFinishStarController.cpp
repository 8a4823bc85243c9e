/*
 * Makes the burst before starting the delayed reveal, so a star that was never initialised throws
 * to the caller with no task started.
 */
#include "game/scene/ui/LevelFinishStarController.h"

#include "engine/scene/SceneObject.h"

namespace Korvale::Tavrine::Game::Scene::UI
{

LevelFinishStarController::LevelFinishStarController(Wiring wiring)
    : LevelFinishRewardController(std::move(wiring))
{
}

void LevelFinishStarController::ShowFullStar()
{
    CreateEffect();
    Owner().StartTask(RevealFull());
}

} // namespace Korvale::Tavrine::Game::Scene::UI
