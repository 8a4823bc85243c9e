/*
 * Plays the delay, the burst and the full tick as one task, which Show starts after activating the
 * object.
 */
#include "game/scene/ui/LevelFinishTickController.h"

#include "engine/scene/SceneObject.h"
#include "library/utils/Exceptions.h"

namespace Korvale::Tavrine::Game::Scene::UI
{

LevelFinishTickController::LevelFinishTickController(Wiring wiring, float tickInitDelay)
    : LevelFinishRewardController(std::move(wiring))
    , initDelay(tickInitDelay)
{
    if (!(initDelay >= 0.0F))
    {
        throw Library::Utils::ArgumentOutOfRangeException("initDelay", "The delay cannot be negative.");
    }
}

void LevelFinishTickController::Show()
{
    Owner().SetActive(true);
    Owner().StartTask(TickSequence());
}

Engine::Task LevelFinishTickController::TickSequence()
{
    co_await Engine::WaitForSeconds{initDelay};
    // Needs an earlier Initialize; without it the failure arises inside the task, after the delay,
    // not in Show.
    CreateEffect();
    // Awaited rather than started separately, so the sequence ends only once the full tick is
    // shown.
    co_await RevealFull();
}

} // namespace Korvale::Tavrine::Game::Scene::UI
