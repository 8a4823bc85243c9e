// The whole loop a player goes through, driven by scripted touches on the shipped game: the main
// menu, level selection, the tutorial played to its end by the built-in player, back to the menu
// on the next level, a locked level that cannot be started, a level won with three stars that opens
// the one after it.

#include "app/GameScenes.h"
#include "engine/ui/Text.h"
#include "game/general/GameCharacteristic.h"
#include "game/scene/autoplay/AutoplayControls.h"
#include "game/scene/game/GameController.h"
#include "game/scene/ui/FinishMenuController.h"
#include "library/scene/ui/ImageButtonController.h"
#include "menu/PlayButtonController.h"
#include "menu/StartButtonController.h"
#include "menu/levelselection/LevelDetailMenuController.h"
#include "menu/levelselection/LevelDetailStarsController.h"
#include "menu/levelselection/LockPanelControllerController.h"
#include "tests/menu/MenuSceneRig.h"

#include <gtest/gtest.h>

namespace Korvale::Tavrine::Menu::Testing
{
namespace
{

using Library::Scene::UI::ImageButtonController;

using Game::Scene::Game::GameController;
using LevelSelection::LevelDetailMenuController;
using LevelSelection::LevelSelectionController;

// The application's scenes, with games started from the menu played by the built-in player.
void RegisterAutoplayedGame(Engine::SceneManager& scenes, Common::Services& services)
{
    Game::Scene::GameSceneBuilder::Options options;
    // The same diamonds in every run.
    options.seed = 1;
    options.additionalControls = [](Game::Controls::IGameControlHandler& handler,
                                    const Game::Scene::Planet::PlanetController& planet,
                                    const Game::Scene::Game::ITutorialController* tutorial)
    {
        return std::make_unique<Game::Scene::Autoplay::AutoplayControls>(
            planet, handler, 0.0, Game::Scene::Autoplay::AutoplayControls::MissRule{}, tutorial);
    };
    App::RegisterGameScenes(scenes, services, options);
}

// Plays the game scene the menu opened until it is won, then returns with the finish menu's button.
void WinAndReturn(MenuSceneRig& rig)
{
    ASSERT_TRUE(rig.RunUntil([&rig] { return rig.ActiveScene().Name() == "GameScene"; }, 5.0));
    ASSERT_TRUE(rig.RunUntil(
        [&rig] { return rig.Find<GameController>().GetState() == GameController::State::Win; }, 400.0));
    const auto& finish = rig.Find<Game::Scene::UI::FinishMenuController>().Parts();
    ASSERT_TRUE(rig.RunUntil([&finish] { return finish.returnToMenuButtonWin->Interactable(); }, 10.0));
    rig.Tap(*finish.returnToMenuButtonWin);
    ASSERT_TRUE(rig.RunUntil([&rig] { return rig.InMenu() && rig.Menu().Started(); }, 5.0));
}

const LevelDetailMenuController::Wiring& Card(MenuSceneRig& rig)
{
    return rig.Selection().SelectedLevelDetail().Parts();
}

TEST(MenuPlayLoop, TheTutorialFromTheMenuLeadsToTheNextLevelAndAWinOpensTheOneAfter)
{
    MenuSceneRigOptions options;
    options.otherScenes = RegisterAutoplayedGame;
    MenuSceneRig rig(std::move(options));
    rig.Open();
    ASSERT_TRUE(rig.Root().IsShown());

    rig.Tap(*rig.Root().Parts().playButton->ImageButton().BackImage());
    ASSERT_TRUE(rig.Selection().IsShown());
    ASSERT_EQ(rig.Selection().SelectedItem().LevelInfo().ResourceName(), "tutorial");
    rig.Tap(*Card(rig).startTutorial);
    EXPECT_TRUE(rig.Selection().IsLoading());
    // The tutorial's intro comes first (a build without videos offers only its continue button).
    ASSERT_TRUE(rig.RunUntil([&rig] { return rig.ActiveScene().Name() == "TutorialIntroScene"; }, 5.0));
    rig.Headless().Input().RequestBack();
    WinAndReturn(rig);

    // Back in the menu the carousel has moved on to the first level after the tutorial.
    LevelSelectionController& selection = rig.Selection();
    ASSERT_TRUE(selection.IsShown());
    EXPECT_EQ(selection.SelectedItem().LevelInfo().ResourceName(), "dawnfield");
    EXPECT_FALSE(selection.SelectedItem().LevelPersistentInfo().Locked());
    EXPECT_GT(rig.Record("tutorial").FinishedCount(), 0);
    EXPECT_FALSE(Card(rig).startSustainedButton->Disabled());

    // The next level asks for two stars: its card cannot be reached and the lock panel says so.
    ASSERT_TRUE(rig.Record("tidepool").Locked());
    EXPECT_FALSE(selection.CanMoveRight());
    ASSERT_TRUE(selection.Parts().rightLockPanel->Owner().IsActiveSelf());
    EXPECT_EQ(selection.Parts().rightLockPanel->Parts().starsCountText->GetText(), "2");
    rig.Tap(*selection.Parts().listRightButton);
    rig.Tap(selection.Parts().rightLockPanel->Button());
    rig.RunSeconds(1.0);
    EXPECT_EQ(selection.SelectedItem().LevelInfo().ResourceName(), "dawnfield");

    // Without stars on this level its harder modes are still closed: pressing them does nothing.
    for (StartButtonController* locked :
         {Card(rig).startNotSustainedButton, Card(rig).startBlindNotSustainedButton,
          Card(rig).startPerfectButton})
    {
        ASSERT_EQ(locked->CurrentState(), StartButtonController::State::Locked);
        rig.Tap(locked->ImageButton());
    }
    rig.RunSeconds(1.0);
    EXPECT_TRUE(rig.InMenu());
    EXPECT_FALSE(selection.IsLoading());
    EXPECT_FALSE(rig.Services().GameCharacteristic().IsGameSet());

    rig.Tap(*Card(rig).startSustainedButton);
    WinAndReturn(rig);

    // Minutes of play later a level-end ad is due; the service has none, and the menu goes on.
    ASSERT_TRUE(rig.RunUntil([&rig] { return !rig.Menu().LevelEndAdInProgress(); }, 2.0));
    EXPECT_EQ(rig.Ads().interstitialUnits.size(), 1U);

    // Three stars open the level after it; the menu stays on the level just won.
    LevelSelectionController& after = rig.Selection();
    EXPECT_EQ(after.SelectedItem().LevelInfo().ResourceName(), "dawnfield");
    EXPECT_EQ(rig.Record("dawnfield").StarsCount(), 3);
    EXPECT_EQ(Card(rig).starsController->StarsCount(), 3);
    EXPECT_EQ(Card(rig).startNotSustainedButton->CurrentState(), StartButtonController::State::Available);
    ASSERT_TRUE(after.CanMoveRight());
    rig.Tap(*after.Parts().listRightButton);
    rig.RunSeconds(1.0);
    EXPECT_EQ(after.SelectedItem().LevelInfo().ResourceName(), "tidepool");
    EXPECT_FALSE(after.SelectedItem().LevelPersistentInfo().Locked());
    EXPECT_FALSE(Card(rig).startSustainedButton->Disabled());
}

TEST(MenuPlayLoop, AFirstStrictGameOpensItsHelpOnceAndTheNextGoesStraightToTheGame)
{
    MenuSceneRigOptions options;
    options.otherScenes = RegisterAutoplayedGame;
    options.lastLevel = "dawnfield";
    options.seed = [](MenuSceneRig& rig)
    {
        rig.Record("tutorial").SetFinishedCount(1);
        rig.Record("dawnfield").SetStarsCount(3);
    };
    MenuSceneRig rig(std::move(options));
    rig.Open();
    rig.Tap(*rig.Root().Parts().playButton->ImageButton().BackImage());
    ASSERT_EQ(rig.Selection().SelectedItem().LevelInfo().ResourceName(), "dawnfield");
    ASSERT_EQ(Card(rig).startNotSustainedButton->CurrentState(), StartButtonController::State::Available);

    rig.Tap(Card(rig).startNotSustainedButton->ImageButton());
    ASSERT_TRUE(rig.RunUntil([&rig] { return rig.ActiveScene().Name() == "HelpScene"; }, 5.0));
    EXPECT_TRUE(rig.Services().PersistencyManager().GeneralInfo().NonSustainedHelpShown());
    rig.Headless().Input().RequestBack();
    WinAndReturn(rig);

    rig.Tap(Card(rig).startNotSustainedButton->ImageButton());
    bool helpAgain = false;
    ASSERT_TRUE(rig.RunUntil(
        [&rig, &helpAgain]
        {
            helpAgain = helpAgain || rig.ActiveScene().Name() == "HelpScene";
            return rig.ActiveScene().Name() == "GameScene";
        },
        5.0));
    EXPECT_FALSE(helpAgain);
}

} // namespace
} // namespace Korvale::Tavrine::Menu::Testing
