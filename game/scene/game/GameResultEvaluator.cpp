#include "game/scene/game/GameResultEvaluator.h"

#include "game/general/GameCharacteristic.h"
#include "game/level/LevelDefinition.h"
#include "game/level/LevelInfo.h"
#include "game/level/LevelProgressDescription.h"

namespace Korvale::Tavrine::Game::Scene::Game
{

using General::GameCharacteristic;

void GameResultEvaluator::Evaluate()
{
    const bool earnsStars =
        GameCharacteristic::LevelInfo()->Type() != Level::LevelInfo::LevelType::Tutorial &&
        GameCharacteristic::Mode() == General::GameMode::Sustained;
    GameCharacteristic::LevelProgressDescription()->SetStarsCount(earnsStars ? EvaluateStars() : 0);
}

int GameResultEvaluator::EvaluateStars()
{
    // A level without its own costs counts no failure against the stars.
    const Level::LevelDefinition::EvaluationConfig config =
        GameCharacteristic::LevelDefinition()->evaluationConfig.value_or(
            Level::LevelDefinition::EvaluationConfig{});
    const Level::LevelProgressDescription& timeline = *GameCharacteristic::LevelProgressDescription();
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
