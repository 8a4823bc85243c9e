/*
 * Checks how failures during play turn into stars. Load puts a level definition with known costs
 * into the played game, Fail writes failure counts straight into its progress, and Evaluate leaves
 * the star count in that same progress, where the tests read it. Load has to come first, because
 * the other steps work on the game it sets up. No scene runs and no note is played.
 */
#include "game/scene/game/GameResultEvaluator.h"

#include "engine/host/EngineHost.h"
#include "game/general/GameCharacteristic.h"
#include "game/general/LoadedGame.h"
#include "game/level/LevelAssetLoader.h"
#include "game/level/LevelDefinition.h"
#include "game/level/LevelInfo.h"
#include "game/level/LevelLoader.h"
#include "game/level/LevelProgressDescription.h"
#include "support/HeadlessEngine.h"

#include <gtest/gtest.h>

namespace Korvale::Tavrine::Game::Scene::Game
{
namespace
{

using General::GameCharacteristic;
using General::GameMode;

struct StarsCase
{
    int shortNotesFailed;
    int longNoteBarsFailed;
    int stars;
};

// The fixture level with its own fail costs (1 a short note, 0.5 a bar) and limits (2 for three stars,
// 4 for two).
class GameResultEvaluatorTest : public ::testing::TestWithParam<StarsCase>
{
protected:
    GameResultEvaluatorTest() { Level::LevelAssetLoader::RegisterAssetTypes(engine.Context().resources); }

    void Load(const Level::LevelInfo& level, GameMode mode)
    {
        // The definition comes from this fixture whichever level is passed in, so a tutorial is
        // judged on the same content and differs only in its level info.
        const Level::LevelInfo fixture(1, "orbit", "orbit", "planet");
        // The definition is copied before it is changed, so the object the loader returned keeps
        // its own costs.
        auto definition = std::make_shared<Level::LevelDefinition>(*Level::LevelLoader::LoadLevel(
            engine.Context().resources, &fixture, General::GameDifficulty::Easy));
        // The two-star limit stands before the three-star limit in this initializer; swapping them
        // would still compile.
        definition->evaluationConfig = Level::LevelDefinition::EvaluationConfig{1.0F, 0.5F, 4.0F, 2.0F};
        chosen.SetupGame(&level, General::GameDifficulty::Easy, mode);
        played.SetupLoaded(std::move(definition));
    }

    void Fail(int shortNotes, int longNoteBars)
    {
        played.LevelProgressDescription()->SetShortNotesFailedCount(shortNotes);
        played.LevelProgressDescription()->SetLongNoteBarsFailedCount(longNoteBars);
    }

    // Members are built in this order: played takes chosen and the evaluator takes played, so both
    // must stay below what they refer to.
    Korvale::Testing::HeadlessEngine engine{std::filesystem::path(TAVRINE_TEST_FIXTURES_DIR) / "planet"};
    Level::LevelInfo level{1, "orbit", "orbit", "planet"};
    GameCharacteristic chosen;
    General::LoadedGame played{chosen};
    GameResultEvaluator evaluator{played};
};

TEST_P(GameResultEvaluatorTest, WeighedFailuresWithinEachLimitEarnItsStars)
{
    Load(level, GameMode::Sustained);
    Fail(GetParam().shortNotesFailed, GetParam().longNoteBarsFailed);
    evaluator.Evaluate();
    EXPECT_EQ(played.LevelProgressDescription()->StarsCount(), GetParam().stars);
}

// Limits are inclusive: 1 short note and 2 bars cost 1 + 1 = 2, still three stars, while 2 and 3
// cost 3.5 and earn two. 4 and 1 cost 4.5, past both limits, and 20 and 20 cost 30, yet one star
// remains.
INSTANTIATE_TEST_SUITE_P(FailCosts, GameResultEvaluatorTest,
                         ::testing::Values(StarsCase{0, 0, 3}, StarsCase{2, 0, 3}, StarsCase{1, 2, 3},
                                           StarsCase{2, 3, 2}, StarsCase{4, 0, 2}, StarsCase{4, 1, 1},
                                           StarsCase{20, 20, 1}));

// This test has no parameter, so it must not call GetParam. It sets no failures either: the same
// clean play earns three stars in Sustained mode on the normal level, so a zero here comes from
// the mode or the level type.
TEST_F(GameResultEvaluatorTest, OnlySustainedModeOutsideTheTutorialEarnsStars)
{
    for (const GameMode mode : {GameMode::NotSustained, GameMode::BlindNotSustained, GameMode::Perfect})
    {
        Load(level, mode);
        evaluator.Evaluate();
        EXPECT_EQ(played.LevelProgressDescription()->StarsCount(), 0);
    }
    const Level::LevelInfo tutorial(0, "intro", "orbit", "planet", Level::LevelInfo::LevelType::Tutorial);
    Load(tutorial, GameMode::Sustained);
    evaluator.Evaluate();
    EXPECT_EQ(played.LevelProgressDescription()->StarsCount(), 0);
}

} // namespace
} // namespace Korvale::Tavrine::Game::Scene::Game
