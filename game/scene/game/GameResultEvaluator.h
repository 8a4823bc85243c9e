#pragma once

// Turns the failures of a won level into 1 to 3 stars by the level's own costs and limits. Only the
// Sustained mode earns stars, and the tutorial level none.

#include "game/scene/game/IGameResultEvaluator.h"

namespace Korvale::Tavrine::Game::General
{
class LoadedGame;
}

namespace Korvale::Tavrine::Game::Scene::Game
{

class GameResultEvaluator final : public IGameResultEvaluator
{
public:
    // `playedGame` outlives the evaluator.
    explicit GameResultEvaluator(const General::LoadedGame& playedGame);

    void Evaluate() override;
    // 3 when the weighted failures stay within the three-star limit, 2 within the two-star one, else 1.
    int EvaluateStars() const;

private:
    const General::LoadedGame& playedGame;
};

} // namespace Korvale::Tavrine::Game::Scene::Game
