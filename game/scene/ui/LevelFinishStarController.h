#pragma once

// One of the three stars of a win in the sustained mode: an outline until earned, then a burst and
// the full star with the reward sound.

#include "game/scene/ui/LevelFinishRewardController.h"

namespace Korvale::Tavrine::Game::Scene::UI
{

class LevelFinishStarController final : public LevelFinishRewardController
{
public:
    explicit LevelFinishStarController(Wiring wiring);

    // The burst at once; the full star and its sound after the static show delay.
    void ShowFullStar();
};

} // namespace Korvale::Tavrine::Game::Scene::UI
