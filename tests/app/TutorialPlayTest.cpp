// The shipped tutorial from a fresh profile, as a new player meets it: the game holds at the first
// note of its first section with the hand on that side, stays held without input, goes on at the
// touch the hand shows; the built-in player wins it through every break, each told in the log, and
// collects its diamond, and a diamond left uncollected comes back with its section until it is
// collected.

#include "app/GameScenes.h"
#include "engine/core/EngineContext.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Text.h"
#include "game/general/GameCharacteristic.h"
#include "game/general/LoadedGame.h"
#include "game/level/ActivePartDescription.h"
#include "game/level/LevelDefinition.h"
#include "game/level/LevelProgressDescription.h"
#include "game/level/LevelSection.h"
#include "game/level/LevelVerse.h"
#include "game/scene/autoplay/AutoplayControls.h"
#include "game/scene/diamonds/TutorialDiamondsEmitter.h"
#include "game/scene/game/GameController.h"
#include "game/scene/planet/CircularStaffController.h"
#include "game/scene/planet/PlanetController.h"
#include "game/scene/tutorial/TutorialController.h"
#include "game/scene/tutorial/TutorialHandController.h"
#include "game/scene/tutorial/TutorialLayerBuilder.h"
#include "tests/menu/MenuSceneRig.h"

#include <gtest/gtest.h>

namespace Korvale::Tavrine::App::Testing
{
namespace
{

using Game::Level::PartCharacteristic;
using Game::Level::StaffType;
using Game::Scene::Game::GameController;
using Game::Scene::Tutorial::TutorialController;
using Game::Scene::Tutorial::TutorialHandController;
using Game::Scene::Tutorial::TutorialLayerBuilder;
using Menu::Testing::MenuSceneRig;

// The tutorial opened directly, played by the built-in player or by nobody.
class TutorialRun
{
public:
    explicit TutorialRun(bool autoplay)
        : rig(Options(autoplay))
    {
        rig.Services().GameCharacteristic().SetupGame(
            &rig.Level("tutorial"), Game::General::GameDifficulty::Easy, Game::General::GameMode::Sustained);
        rig.Headless().Scenes().LoadSceneAsync(MenuSceneRig::GAME_SCENE_NAME);
        rig.Headless().Scenes().ApplyPendingChanges();
        rig.RunFrame();
    }

    GameController& Controller() { return rig.Find<GameController>(); }
    TutorialController& Tutorial() { return rig.Find<TutorialController>(); }
    Game::Level::LevelProgressDescription& Timeline()
    {
        return *Controller().PlayedGame().LevelProgressDescription();
    }
    PartCharacteristic CurrentPart() { return Timeline().CurrentPart()->characteristic; }
    const TutorialHandController& Hand(const char* name)
    {
        return *Tutorial().Owner().FindChild(name)->GetComponent<TutorialHandController>();
    }
    bool InBreak() { return Controller().GetState() == GameController::State::TutorialBreak; }

    MenuSceneRig rig;

private:
    static Menu::Testing::MenuSceneRigOptions Options(bool autoplay)
    {
        Menu::Testing::MenuSceneRigOptions options;
        options.otherScenes = [autoplay](Engine::SceneManager& scenes, Common::Services& services)
        {
            Game::Scene::GameSceneBuilder::Options game;
            game.seed = 1;
            if (autoplay)
            {
                game.additionalControls = [](Game::Controls::IGameControlHandler& handler,
                                             const Game::Scene::Planet::PlanetController& planet,
                                             const Game::Scene::Game::ITutorialController* tutorial)
                {
                    return std::make_unique<Game::Scene::Autoplay::AutoplayControls>(
                        planet, handler, 0.0, Game::Scene::Autoplay::AutoplayControls::MissRule{}, tutorial);
                };
            }
            RegisterGameScenes(scenes, services, game);
        };
        return options;
    }
};

TEST(TutorialPlay, WithoutInputTheGameHoldsAtTheFirstNoteWithTheHandOnItsSideUntilThatSideIsTouched)
{
    TutorialRun run(false);
    ASSERT_TRUE(run.rig.RunUntil([&run] { return run.InBreak(); }, 40.0));

    // The first note of section 0, whichever side it is on (the left on a tie).
    const Game::Level::LevelVerse& verse = *run.Timeline().Level().levelSections[0]->verses[0];
    const bool firstIsLeft =
        verse.leftStaffData->notes[0].position <= verse.rightStaffData->notes[0].position;
    TutorialController& tutorial = run.Tutorial();
    EXPECT_EQ(run.CurrentPart(), (PartCharacteristic{0, 0, 0}));
    EXPECT_TRUE(tutorial.IsPausedOnNote());
    EXPECT_EQ(tutorial.IsPausedOnLeftNote(), firstIsLeft);
    EXPECT_EQ(tutorial.LastPausedNote(firstIsLeft).noteIndex, 0);
    EXPECT_EQ(tutorial.LastPausedNote(firstIsLeft).partCharacteristic, (PartCharacteristic{0, 0, 0}));
    EXPECT_EQ(run.rig.Headless().Context().clock.TimeScale(), 0.0F);

    Game::Scene::Planet::CircularStaffController* staff = nullptr;
    const StaffType side = firstIsLeft ? StaffType::Left : StaffType::Right;
    ASSERT_EQ(run.Controller().PlayedGame().LevelProgressDescription(), &run.Timeline());
    const auto& planet = run.rig.Find<Game::Scene::Planet::PlanetController>();
    ASSERT_EQ(planet.GetNextNoteIndex(side, staff), 0);
    const double beats = staff->BeatsElapsed();
    // The first frame of play that brings the note within a sixth of the focus span of its beat.
    const float focus = planet.NoteFocusTimeSpan();
    EXPECT_LE(staff->GetTimeToNoteStart(0), focus / 6.0F);
    EXPECT_GT(staff->GetTimeToNoteStart(0), focus / 6.0F - 1.01F / 60.0F);

    // The hand of that side touches, over and over; the other stays hidden; the line says what to do.
    float mostShown = 0.0F;
    const char* shownHand =
        firstIsLeft ? TutorialLayerBuilder::LEFT_HAND_NAME : TutorialLayerBuilder::RIGHT_HAND_NAME;
    const char* otherHand =
        firstIsLeft ? TutorialLayerBuilder::RIGHT_HAND_NAME : TutorialLayerBuilder::LEFT_HAND_NAME;
    for (int frame = 0; frame < 600; ++frame)
    {
        run.rig.RunFrame();
        mostShown = std::max(mostShown, run.Hand(shownHand).Alpha());
        ASSERT_EQ(run.Hand(otherHand).Alpha(), 0.0F);
    }
    EXPECT_GT(mostShown, 0.9F);
    EXPECT_TRUE(run.InBreak());
    EXPECT_EQ(staff->BeatsElapsed(), beats);
    EXPECT_EQ(tutorial.GetTextState(), TutorialController::TextState::Shown);
    EXPECT_FALSE(tutorial.Owner().GetComponentInChildren<Engine::Text>()->GetText().empty());

    // The other half of the screen does nothing; the hand's half matches the note and goes on.
    const Engine::Vector2 screen = run.rig.Headless().Input().ScreenSize();
    const Engine::Vector2 shownHalf{screen.x * (firstIsLeft ? 0.2F : 0.8F), screen.y * 0.5F};
    const Engine::Vector2 otherHalf{screen.x * (firstIsLeft ? 0.8F : 0.2F), screen.y * 0.5F};
    run.rig.Tap(otherHalf);
    EXPECT_TRUE(run.InBreak());
    run.rig.Tap(shownHalf);
    EXPECT_EQ(run.Controller().GetState(), GameController::State::Running);
    EXPECT_EQ(run.Timeline().ActiveSection().matchedNotesCount, 1);
    EXPECT_EQ(run.rig.Headless().Context().clock.TimeScale(), 1.0F);
}

TEST(TutorialPlay, TheBuiltInPlayerWinsThroughEveryBreakAndCollectsTheDiamond)
{
    TutorialRun run(true);
    struct Breaks
    {
        int left = 0;
        int right = 0;
        int power = 0;
        int gem = 0;
        int longNotes = 0;
    } breaks;
    TutorialController& tutorial = run.Tutorial();
    tutorial.Paused().Subscribe(
        [&breaks, &tutorial]
        {
            if (tutorial.IsPausedOnPowerNote())
            {
                ++breaks.power;
            }
            else if (tutorial.IsPausedOnGem())
            {
                ++breaks.gem;
            }
            else if (tutorial.IsPausedOnLongNote())
            {
                ++breaks.longNotes;
            }
            else
            {
                ++(tutorial.IsPausedOnLeftNote() ? breaks.left : breaks.right);
            }
        });
    int collected = 0;
    run.rig.Find<Game::Scene::Diamonds::TutorialDiamondsEmitter>().GemCollected().Subscribe([&collected]
                                                                                            { ++collected; });

    ASSERT_TRUE(run.rig.RunUntil([&run] { return run.Controller().GetState() == GameController::State::Win; },
                                 400.0));
    EXPECT_GE(breaks.left, 1);
    EXPECT_GE(breaks.right, 1);
    EXPECT_EQ(breaks.power, 1);
    EXPECT_EQ(breaks.gem, 1);
    EXPECT_EQ(breaks.longNotes, TutorialController::LONG_NOTES_SUSP_COUNT);
    EXPECT_EQ(collected, 1);
    EXPECT_EQ(run.rig.Record("tutorial").FinishedCount(), 1);
    // The game's log tells where each kind of break held.
    for (const char* line : {"Tutorial break on the right note 0 of Section: 0, Verse: 0, Cycle: 0",
                             "Tutorial break on the left note 1 of Section: 0, Verse: 0, Cycle: 0",
                             "Tutorial break on the power note in Section: 1, Verse: 0, Cycle: 0",
                             "Tutorial break on the diamond in Section: 2, Verse: 0, Cycle: 0",
                             "Tutorial break on the long left note 0 of Section: 3, Verse: 0, Cycle: 0"})
    {
        EXPECT_TRUE(run.rig.Headless().Log().Contains(line)) << line;
    }
}

TEST(TutorialPlay, ADiamondLeftUncollectedComesBackWithItsSectionUntilItIsCollected)
{
    TutorialRun run(true);
    ASSERT_TRUE(run.rig.RunUntil([&run] { return run.InBreak() && run.Tutorial().IsPausedOnGem(); }, 200.0));
    const PartCharacteristic first = run.CurrentPart();
    // The break ends without the diamond, as after a touch that missed it.
    run.Controller().SetState(GameController::State::Running);
    ASSERT_EQ(run.Timeline().CollectedDiamondsCount(), 0);

    ASSERT_TRUE(run.rig.RunUntil([&run] { return run.InBreak() && run.Tutorial().IsPausedOnGem(); }, 60.0));
    EXPECT_EQ(run.CurrentPart().sectionIndex, first.sectionIndex);
    EXPECT_EQ(run.CurrentPart().cycleIndex, first.cycleIndex + 1);
    EXPECT_EQ(run.Timeline().CollectedDiamondsCount(), 0);

    // Collected this time, the level moves on to its next section.
    ASSERT_TRUE(run.rig.RunUntil(
        [&run, &first] { return run.Timeline().ActiveSection().sectionIndex > first.sectionIndex; }, 60.0));
    EXPECT_EQ(run.Timeline().CollectedDiamondsCount(), 1);
    ASSERT_TRUE(run.rig.RunUntil([&run] { return run.Controller().GetState() == GameController::State::Win; },
                                 400.0));
}

} // namespace
} // namespace Korvale::Tavrine::App::Testing
