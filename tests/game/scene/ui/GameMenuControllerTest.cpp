/*
 * Drives a real pause menu, built by GameHudBuilder on a test scene, and checks what a player
 * would see and touch. The PauseMenu fixture wires scene, game setup, appearance, menu and
 * material together and initialises the menu, which has to happen before a test uses it. Tests
 * then act through Show(), Hide() and SwitchToLoading() and read the outcome from Parts(). Taps go
 * through the scene to the buttons' events, while diamonds are added to the game's progress and
 * read back from the counter once the menu is shown.
 */
#include "game/scene/ui/GameMenuController.h"

#include "engine/render/Material.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/scene/ui/DiamondsCounterController.h"
#include "game/scene/ui/GameHudBuilder.h"
#include "library/scene/ui/ImageButtonController.h"
#include "tests/game/scene/ui/HudTestKit.h"

#include <gtest/gtest.h>

namespace Korvale::Tavrine::Game::Scene::UI
{

using Library::Scene::UI::ImageButtonController;
namespace
{

using Level::LevelInfo;
using Level::LevelSpecification;

// Members are built in declaration order, whatever the initialiser list says: the scene before the
// game setup, the game setup before the menu that is built over scene.playedGame, and appearance
// before the material made from it. Moving a member changes that order.
struct PauseMenu
{
    explicit PauseMenu(LevelInfo::LevelType type = LevelInfo::LevelType::Normal, bool debugStats = false)
        : game(scene, type)
        , menu(GameHudBuilder::BuildGameMenu(scene.CreateObject("GameMenu"), scene.kit, scene.playedGame))
        , material(scene.UiMaterial(appearance))
    {
        menu.Initialize(&appearance, material, debugStats);
    }

    Engine::SceneObject& Counter() { return menu.Parts().diamondsCounterController->Owner(); }
    std::string CountText() { return Counter().GetComponentInChildren<Engine::Text>(true)->GetText(); }

    Testing::HudScene scene;
    Testing::GameSetup game{scene};
    LevelSpecification::AppearanceConfig appearance = Testing::LevelAppearance();
    GameMenuController& menu;
    std::shared_ptr<Engine::Material> material;
};

TEST(GameMenuControllerTest, EachButtonRaisesItsOwnEventWhenTapped)
{
    // Debug stats are switched on because the fourth button is inactive without them.
    PauseMenu pause(LevelInfo::LevelType::Normal, true);
    pause.menu.Show();
    std::vector<std::string> raised;
    pause.menu.ResumeClicked().Subscribe([&raised] { raised.push_back("resume"); });
    pause.menu.RestartClicked().Subscribe([&raised] { raised.push_back("restart"); });
    pause.menu.ReturnToMenuClicked().Subscribe([&raised] { raised.push_back("menu"); });
    pause.menu.DebugStatsClicked().Subscribe([&raised] { raised.push_back("stats"); });
    const auto& parts = pause.menu.Parts();

    for (ImageButtonController* button :
         {parts.resumeButton, parts.restartButton, parts.returnToMenuButton, parts.debugStatsButton})
    {
        pause.scene.Tap(*button->BackImage());
    }

    // Comparing the whole list checks order and count at once: a button raising another's event,
    // or raising its own twice, would change it.
    EXPECT_EQ(raised, (std::vector<std::string>{"resume", "restart", "menu", "stats"}));
}

TEST(GameMenuControllerTest, AHiddenMenuTakesNoTaps)
{
    PauseMenu pause;
    pause.menu.Hide();
    int resumes = 0;
    pause.menu.ResumeClicked().Subscribe([&resumes] { ++resumes; });
    // The menu is shown just long enough to read where the button stands; the touch is sent to
    // that point after the menu is hidden again.
    pause.menu.Show();
    const auto corners = pause.menu.Parts().resumeButton->BackImage()->GetWorldCorners();
    pause.menu.Hide();
    // Corners 0 and 2 are opposite, so their average is the middle: corners at (10, 20) and (110,
    // 60) give (60, 40).
    const Engine::Vector2 centre{(corners[0].x + corners[2].x) * 0.5F, (corners[0].y + corners[2].y) * 0.5F};
    pause.scene.engine.Input().BeginTouch(1, centre);
    // A frame runs after each half of the touch, so press and release are both processed before
    // the count is read.
    pause.scene.RunFrame();
    pause.scene.engine.Input().EndTouch(1, centre);
    pause.scene.RunFrame();
    EXPECT_EQ(resumes, 0);
}

TEST(GameMenuControllerTest, StatisticsButtonIsShownOnlyForDevelopers)
{
    // The temporary menu lives until the end of the full expression, so the button still exists
    // when IsActiveSelf() is read.
    EXPECT_FALSE(
        PauseMenu(LevelInfo::LevelType::Normal, false).menu.Parts().debugStatsButton->Owner().IsActiveSelf());
    EXPECT_TRUE(
        PauseMenu(LevelInfo::LevelType::Normal, true).menu.Parts().debugStatsButton->Owner().IsActiveSelf());
}

TEST(GameMenuControllerTest, WearsTheLevelsMaterialAndColours)
{
    PauseMenu pause;
    const auto& parts = pause.menu.Parts();
    EXPECT_EQ(parts.normalPanel->GetComponent<Engine::Image>()->GetMaterial(), pause.material);
    EXPECT_EQ(parts.loadingPanel->GetComponent<Engine::Image>()->GetMaterial(), pause.material);
    // The panel colour is read from the material that panels and button share, while the texts and
    // the button's front image are checked for colours of their own.
    EXPECT_EQ(pause.material->Properties().GetColor("_Color"), pause.appearance.panelColor);
    EXPECT_EQ(parts.pausedText->GetColor(), pause.appearance.textColor);
    EXPECT_EQ(parts.loadingText->GetColor(), pause.appearance.textColor);
    EXPECT_EQ(parts.pausedText->GetText(), "<game_paused_text>");
    EXPECT_EQ(parts.resumeButton->BackImage()->GetMaterial(), pause.material);
    EXPECT_EQ(parts.resumeButton->ForeImage()->GetColor(), pause.appearance.foregroundUIColor);
}

TEST(GameMenuControllerTest, SwitchesToItsLoadingLookWhileTheNextSceneLoads)
{
    PauseMenu pause;
    EXPECT_TRUE(pause.menu.Parts().normalPanel->IsActiveSelf());
    EXPECT_FALSE(pause.menu.Parts().loadingPanel->IsActiveSelf());
    pause.menu.SwitchToLoading();
    EXPECT_FALSE(pause.menu.Parts().normalPanel->IsActiveSelf());
    EXPECT_TRUE(pause.menu.Parts().loadingPanel->IsActiveSelf());
    EXPECT_EQ(pause.menu.Parts().loadingText->GetText(), "<loading_text>");
}

TEST(GameMenuControllerTest, InitializeNamesWhatIsMissing)
{
    PauseMenu pause;
    try
    {
        // The fixture has already initialised this menu, so only the null argument is new here.
        // FAIL() is reached only if nothing was thrown, and it ends the test.
        pause.menu.Initialize(nullptr, pause.material);
        FAIL();
    }
    catch (const Library::Utils::ArgumentNullException& failure)
    {
        EXPECT_EQ(failure.ParamName(), "appearanceConfig");
    }
    try
    {
        pause.menu.Initialize(&pause.appearance, nullptr);
        FAIL();
    }
    catch (const Library::Utils::ArgumentNullException& failure)
    {
        EXPECT_EQ(failure.ParamName(), "uiMaterial");
    }
}

struct CounterCase
{
    LevelInfo::LevelType type;
    int diamonds;
    bool shown;
};

class DiamondsCounterTest : public ::testing::TestWithParam<CounterCase>
{
};

TEST_P(DiamondsCounterTest, ShowsTheCountOnlyWhenDiamondsWereCollectedOutsideTheTutorial)
{
    const CounterCase& c = GetParam();
    PauseMenu pause(c.type);
    // Diamonds are added after the menu was built and initialised, so the counter has to pick up
    // the number by the time Show() returns.
    for (int i = 0; i < c.diamonds; ++i)
    {
        pause.game.Progress().AddDiamond();
    }
    pause.menu.Show();
    EXPECT_EQ(pause.Counter().IsActiveSelf(), c.shown);
    if (c.shown)
    {
        EXPECT_EQ(pause.CountText(), std::to_string(c.diamonds));
        EXPECT_EQ(pause.Counter().GetComponentInChildren<Engine::Text>(true)->GetColor(),
                  pause.appearance.textColor);
    }
}

// Normal with 0 hides the counter for lack of diamonds, Tutorial with 3 hides it in spite of them,
// and Legacy with 1 shows that a single diamond is enough and that the counter is not limited to
// Normal levels.
INSTANTIATE_TEST_SUITE_P(Cases, DiamondsCounterTest,
                         ::testing::Values(CounterCase{LevelInfo::LevelType::Normal, 0, false},
                                           CounterCase{LevelInfo::LevelType::Normal, 12, true},
                                           CounterCase{LevelInfo::LevelType::Tutorial, 3, false},
                                           CounterCase{LevelInfo::LevelType::Legacy, 1, true}));

} // namespace
} // namespace Korvale::Tavrine::Game::Scene::UI
