// A level played with the developer overlay switched on, headless: the overlay is drawn in its
// in-game mode with the time of each phase of the game's frame, and lists the last twenty presses
// the game judged, each on its side with its distance from the note's beat (early negative), as the
// built-in player made them; the pause menu's button hides it. Switched off, the game gives it
// nothing.

#include "app/GameScenes.h"
#include "common/debug/DebugManager.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "game/scene/autoplay/AutoplayControls.h"
#include "game/scene/game/GameController.h"
#include "game/scene/ui/GameMenuController.h"
#include "library/scene/ui/ImageButtonController.h"
#include "tests/menu/MenuSceneRig.h"

#include <cmath>
#include <gtest/gtest.h>

namespace Korvale::Tavrine::App::Testing
{
namespace
{

using Common::Debug::DebugManager;
using Common::Debug::JudgedPress;
using Common::Debug::JudgedPressRing;
using Game::Scene::Game::GameController;
using Menu::Testing::MenuSceneRig;

// The offset is in seconds, negative for early presses. Both lambdas copy it because they run only
// after this function has returned, when its parameter no longer exists.
Menu::Testing::MenuSceneRigOptions PlayedBy(double offsetSeconds)
{
    Menu::Testing::MenuSceneRigOptions options;
    options.otherScenes = [offsetSeconds](Engine::SceneManager& scenes, Common::Services& services)
    {
        Game::Scene::GameSceneBuilder::Options game;
        // The seed is set to a constant, so both offsets are tried with the same one.
        game.seed = 1;
        game.additionalControls = [offsetSeconds](Game::Controls::IGameControlHandler& handler,
                                                  const Game::Scene::Planet::PlanetController& planet,
                                                  const Game::Scene::Game::ITutorialController* tutorial)
        {
            return std::make_unique<Game::Scene::Autoplay::AutoplayControls>(
                planet, handler, offsetSeconds, Game::Scene::Autoplay::AutoplayControls::MissRule{},
                tutorial);
        };
        RegisterGameScenes(scenes, services, game);
    };
    return options;
}

// The parameter is the built-in player's offset in milliseconds; the fixture itself holds no
// state, as each test builds its own rig.
class DebugOverlayInGameTest : public ::testing::TestWithParam<double>
{
};

TEST_P(DebugOverlayInGameTest, ShowsTheFramesPhasesAndTheLastTwentyPressesWithTheirOffsets)
{
    const double offsetMilliseconds = GetParam();
    // The rig takes seconds, so 30.0 becomes 0.03 and -45.0 becomes -0.045.
    MenuSceneRig rig(PlayedBy(offsetMilliseconds / 1000.0));
    DebugManager& overlay = rig.Services().DebugManager();
    // Comes before the scene is loaded, so the overlay is already on when the game starts. The
    // last test leaves this call out and finds no view and no phases.
    overlay.SetEnabled(true);
    rig.Services().GameCharacteristic().SetupGame(
        &rig.Level("dawnfield"), Game::General::GameDifficulty::Easy, Game::General::GameMode::Sustained);
    rig.Headless().Scenes().LoadSceneAsync(MenuSceneRig::GAME_SCENE_NAME);
    rig.Headless().Scenes().ApplyPendingChanges();
    rig.RunFrame();
    // The checks on the presses below need a full ring, so the test stops here if it does not fill
    // up in time.
    ASSERT_TRUE(
        rig.RunUntil([&] { return overlay.JudgedPresses().Count() == JudgedPressRing::CAPACITY; }, 120.0));
    // One more frame lets the overlay's texts take in the press that ended the wait.
    rig.RunFrame();
    // The level must not have ended yet, since the pause further down needs a game in progress.
    ASSERT_EQ(rig.Find<GameController>().GetState(), GameController::State::Running);

    EXPECT_EQ(overlay.SceneMode(), Common::Debug::DebugSceneMode::InGame);
    ASSERT_NE(overlay.View(), nullptr);
    EXPECT_TRUE(overlay.View()->GetCanvas()->IsEnabled());
    const std::string figures(overlay.FiguresText());
    // The space after a name makes the match end there: "hud " would not be found in a longer word
    // that merely starts with hud.
    for (const char* phase :
         {"in game", "game frame", "audio ", "planet ", "controls ", "hud ", "statistics "})
    {
        EXPECT_NE(figures.find(phase), std::string::npos) << phase << " in\n" << figures;
    }
    const auto& profiler = overlay.Profiler();
    // A lower bound, so a phase added to the frame does not break the test.
    ASSERT_GE(profiler.PhasesCount(), 12U);
    EXPECT_GT(profiler.TotalMilliseconds(), 0.0);

    // The loop would also pass if all the presses were on one side; these flags prove that both
    // sides were recorded.
    bool sawLeft = false;
    bool sawRight = false;
    for (std::size_t i = 0; i < overlay.JudgedPresses().Count(); ++i)
    {
        const JudgedPress& press = overlay.JudgedPresses().At(i);
        EXPECT_EQ(press.outcome, JudgedPress::Outcome::Match) << i;
        // The tolerance is smaller than the offsets, so the sign is checked too: 30.0 accepts 28.5
        // to 31.5, and -45.0 accepts -46.5 to -43.5.
        EXPECT_NEAR(press.offsetMilliseconds, offsetMilliseconds, 1.5) << i;
        (press.left ? sawLeft : sawRight) = true;
    }
    EXPECT_TRUE(sawLeft);
    EXPECT_TRUE(sawRight);
    const std::string presses(overlay.PressesText());
    // Searching backwards from position 0 can only match at the very start, so a result of 0 means
    // the text begins with these words.
    EXPECT_EQ(presses.rfind("last 20 presses", 0), 0U) << presses;
    EXPECT_NE(presses.find("match"), std::string::npos) << presses;

    // The pause menu's overlay button hides it.
    rig.Find<GameController>().HandlePauseClick();
    rig.RunFrame();
    Game::Scene::UI::GameMenuController& pauseMenu = rig.Find<Game::Scene::UI::GameMenuController>();
    EXPECT_TRUE(pauseMenu.Parts().debugStatsButton->Owner().IsActiveSelf());
    // Raises the click event directly instead of tapping the button, so the result does not depend
    // on where the button is drawn.
    pauseMenu.DebugStatsClicked().Raise();
    rig.RunFrame();
    EXPECT_FALSE(overlay.Active());
    EXPECT_TRUE(overlay.FiguresText().empty());
    // Hiding keeps the view and only disables its canvas, unlike an overlay that was never
    // switched on, whose view is null.
    EXPECT_FALSE(overlay.View()->GetCanvas()->IsEnabled());
}

// Late and early by less than the window's half.
INSTANTIATE_TEST_SUITE_P(Offsets, DebugOverlayInGameTest, ::testing::Values(30.0, -45.0),
                         [](const auto& info) { return info.param < 0 ? "Early" : "Late"; });

// Uses the same level and built-in player as above but never enables the overlay, so the zero
// counts come from the switch and not from a lack of play.
TEST(DebugOverlayInGame, OffTheGameRecordsAndMeasuresNothingAndThePauseMenuHasNoOverlayButton)
{
    MenuSceneRig rig(PlayedBy(0.0));
    rig.Services().GameCharacteristic().SetupGame(
        &rig.Level("dawnfield"), Game::General::GameDifficulty::Easy, Game::General::GameMode::Sustained);
    rig.Headless().Scenes().LoadSceneAsync(MenuSceneRig::GAME_SCENE_NAME);
    rig.Headless().Scenes().ApplyPendingChanges();
    rig.RunFrame();
    // That is 1200 frames, or 20 seconds at 60 frames a second, which gives the player time to
    // make presses that could have been recorded.
    rig.RunFrames(20 * 60);
    DebugManager& overlay = rig.Services().DebugManager();
    EXPECT_EQ(overlay.JudgedPresses().Count(), 0U);
    EXPECT_FALSE(
        rig.Find<Game::Scene::UI::GameMenuController>().Parts().debugStatsButton->Owner().IsActiveSelf());
    EXPECT_EQ(overlay.View(), nullptr);
    EXPECT_EQ(overlay.Profiler().PhasesCount(), 0U);
}

} // namespace
} // namespace Korvale::Tavrine::App::Testing
