#pragma once

// The tick of a win without stars (the tutorial and the harder modes): after a delay, a burst and
// the full tick with the reward sound.

#include "game/scene/ui/LevelFinishRewardController.h"

namespace Korvale::Tavrine::Game::Scene::UI
{

class LevelFinishTickController final : public LevelFinishRewardController
{
public:
    // `initDelay`: seconds of game time from Show to the burst, at least 0.
    LevelFinishTickController(Wiring wiring, float initDelay);

    // Shows the outline tick and runs its sequence.
    void Show();

private:
    Engine::Task TickSequence();

    float initDelay;
};

} // namespace Korvale::Tavrine::Game::Scene::UI
