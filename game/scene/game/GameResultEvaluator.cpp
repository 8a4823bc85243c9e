/*
 * Rates the played game and writes the star count into its level progress, where GameResultHandler
 * reads it for a Sustained win, so evaluation has to come before handling. Games that earn no
 * stars get 0.
 */
#include "game/scene/game/GameResultEvaluator.h"

#include "game/general/LoadedGame.h"
#include "game/level/LevelDefinition.h"
#include "game/level/LevelInfo.h"
#include "game/level/LevelProgressDescription.h"

namespace Korvale::Tavrine::Game::Scene::Game
{

GameResultEvaluator::GameResultEvaluator(const General::LoadedGame& game)
    : playedGame(game)
{
}

void GameResultEvaluator::Evaluate()
{
    const bool earnsStars = playedGame.LevelInfo()->Type() != Level::LevelInfo::LevelType::Tutorial &&
                            playedGame.Mode() == General::GameMode::Sustained;
    playedGame.LevelProgressDescription()->SetStarsCount(earnsStars ? EvaluateStars() : 0);
}

int GameResultEvaluator::EvaluateStars() const
{
    // A level without its own costs counts no failure against the stars.
    const Level::LevelDefinition::EvaluationConfig config =
        playedGame.LevelDefinition()->evaluationConfig.value_or(Level::LevelDefinition::EvaluationConfig{});
    const Level::LevelProgressDescription& timeline = *playedGame.LevelProgressDescription();
    // Both limits are inclusive: with costs of 1 and 0.5, two failed short notes and three failed
    // bars give 3.5, which earns two stars under limits of 3 and 3.5, but one under 3 and 3.4.
    const float fail = config.shortNoteFailCost * static_cast<float>(timeline.ShortNotesFailedCount()) +
                       config.longNoteBarFailCost * static_cast<float>(timeline.LongNoteBarsFailedCount());
    if (fail <= config.threeStarsMaxFail)
    {
        return 3;
    }
    if (fail <= config.twoStarsMaxFail)
    {
        return 2;
    }
    return 1;
}

} // namespace Korvale::Tavrine::Game::Scene::Game
