// A level played from the menu with the game's house ads on, as a player meets them: back in the
// menu minutes later, the full-screen card promoting the next locked level covers the menu, its close
// button comes after a few seconds, and once closed the menu goes on with the banner at its top.

#include "app/GameScenes.h"
#include "common/localization/LocalizationManager.h"
#include "common/persistency/IPersistencyManager.h"
#include "common/persistency/model/LevelPersistentInfo.h"
#include "engine/ui/Text.h"
#include "game/level/ILevelRegistry.h"
#include "game/scene/autoplay/AutoplayControls.h"
#include "game/scene/game/GameController.h"
#include "game/scene/ui/FinishMenuController.h"
#include "library/ads/HouseAdFrameworkWrapper.h"
#include "library/scene/ui/ImageButtonController.h"
#include "menu/PlayButtonController.h"
#include "menu/StartButtonController.h"
#include "menu/levelselection/LevelDetailMenuController.h"
#include "tests/menu/MenuSceneRig.h"

#include <gtest/gtest.h>

namespace Korvale::Tavrine::Menu::Testing
{
namespace
{

using Game::Scene::Game::GameController;
using Library::Ads::HouseAdFrameworkWrapper;

// Has the signature that the rig's otherScenes option expects, so the test can assign it by name.
// The offset of 0.0 makes the player press on the beat, which lets the level be won without input
// from the test.
void RegisterAutoplayedGame(Engine::SceneManager& scenes, Common::Services& services)
{
    Game::Scene::GameSceneBuilder::Options options;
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

// Walks down the card by child name, from Panel to Headline. If either is absent the result is an
// empty string, so the caller's comparison fails with a readable message instead of following a
// null pointer.
std::string Headline(const Engine::SceneObject& card)
{
    const Engine::SceneObject* panel = card.FindChild("Panel");
    const Engine::SceneObject* headline = panel != nullptr ? panel->FindChild("Headline") : nullptr;
    return headline != nullptr ? headline->GetComponent<Engine::Text>()->GetText() : std::string();
}

// The name of the first level of the catalogue still locked.
std::string FirstLockedLevelName(MenuSceneRig& rig)
{
    const auto& registry = rig.Services().LevelRegistry();
    for (int index = 0; index < registry.LevelsCount(); ++index)
    {
        const auto& info = registry.GetLevelInfo(index);
        // The registry gives the order of the levels, while whether one is locked comes from the
        // player's saved record.
        if (rig.Persistency().GetLevelInfo(info.Id()).Locked())
        {
            return rig.Services().LocalizationManager().GetLevelName(&info);
        }
    }
    // Empty when no level is locked; the test checks for this before it builds the expected
    // headline.
    return {};
}

TEST(HouseAdsLoop, AfterALevelTheCardCoversTheMenuUntilClosedAndTheBannerFollows)
{
    MenuSceneRigOptions options;
    options.otherScenes = RegisterAutoplayedGame;
    options.houseAds = true;
    options.lastLevel = "dawnfield";
    options.seed = [](MenuSceneRig& rig)
    {
        // The level has to be unlocked in the saved record before the test can start it from the
        // menu.
        rig.Record("dawnfield").SetLocked(false);
    };
    MenuSceneRig rig(std::move(options));
    HouseAdFrameworkWrapper* houseAds = rig.Services().HouseAds();
    // The lambdas below dereference this pointer, so the test cannot go on without it.
    ASSERT_NE(houseAds, nullptr);
    // Minutes pass in the menu before the game, so a level-end ad is due when it returns.
    rig.AdvanceGameTime(200.0);
    rig.Open();
    ASSERT_TRUE(rig.RunUntil([houseAds] { return houseAds->ShownBanner() != nullptr; }, 5.0))
        << "the main menu has its banner";

    rig.Tap(*rig.Root().Parts().playButton->ImageButton().BackImage());
    // Makes sure the play button led to the intended level before its detail panel is used to
    // start the game.
    ASSERT_EQ(rig.Selection().SelectedItem().LevelInfo().ResourceName(), "dawnfield");
    rig.Tap(*rig.Selection().SelectedLevelDetail().Parts().startSustainedButton);
    ASSERT_TRUE(rig.RunUntil([&rig] { return rig.ActiveScene().Name() == "GameScene"; }, 5.0));
    EXPECT_EQ(houseAds->ShownBanner(), nullptr) << "the banner goes with the menu";
    ASSERT_TRUE(rig.RunUntil(
        [&rig] { return rig.Find<GameController>().GetState() == GameController::State::Win; }, 400.0));
    const auto& finish = rig.Find<Game::Scene::UI::FinishMenuController>().Parts();
    // Winning does not mean the button can be pressed at once, so the tap waits until it accepts
    // input.
    ASSERT_TRUE(rig.RunUntil([&finish] { return finish.returnToMenuButtonWin->Interactable(); }, 10.0));
    rig.Tap(*finish.returnToMenuButtonWin);
    // The scene is checked first: the menu is asked whether it has started only once the rig is
    // back in it.
    ASSERT_TRUE(rig.RunUntil([&rig] { return rig.InMenu() && rig.Menu().Started(); }, 5.0));

    ASSERT_TRUE(rig.RunUntil([houseAds] { return houseAds->ShownCard() != nullptr; }, 2.0));
    EXPECT_TRUE(rig.Menu().LevelEndAdInProgress());
    // Looked up after the win rather than at the start, because finishing a level may change which
    // one is the first still locked.
    const std::string next = FirstLockedLevelName(rig);
    ASSERT_FALSE(next.empty());
    EXPECT_EQ(Headline(*houseAds->ShownCard()), next + " is waiting");
    EXPECT_EQ(houseAds->ShownBanner(), nullptr) << "no banner under the card";
    // Stops half a second short of the delay. The wait below allows one second, so the button has
    // to appear between about half a second before and half a second after the delay has passed.
    rig.RunSeconds(HouseAdFrameworkWrapper::CLOSE_BUTTON_DELAY - 0.5);
    EXPECT_EQ(houseAds->CloseButton(), nullptr) << "the close button waits";
    // Pressed while there is no close button yet, when the back key would be the only way out of
    // the card.
    rig.PressBack();
    EXPECT_TRUE(rig.Menu().LevelEndAdInProgress()) << "the back key does not dismiss the card";
    ASSERT_TRUE(rig.RunUntil([houseAds] { return houseAds->CloseButton() != nullptr; }, 1.0));

    rig.Tap(*houseAds->CloseButton());
    // The end of the ad is waited for rather than expected at once, since it may take some frames
    // after the tap.
    ASSERT_TRUE(rig.RunUntil([&rig] { return !rig.Menu().LevelEndAdInProgress(); }, 1.0));
    EXPECT_EQ(houseAds->ShownCard(), nullptr);
    EXPECT_FALSE(rig.Overlay().IsShown());
    // The player lands in the level selection, where the game was started, and not on the main
    // menu's first screen.
    EXPECT_TRUE(rig.Selection().IsShown());
    // The banner was absent while the card was up, so seeing it now shows that the menu brought it
    // back.
    EXPECT_TRUE(rig.RunUntil([houseAds] { return houseAds->ShownBanner() != nullptr; }, 1.0));
}

} // namespace
} // namespace Korvale::Tavrine::Menu::Testing
