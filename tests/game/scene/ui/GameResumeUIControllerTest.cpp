/*
 * Checks the countdown shown before a paused game goes on: its texts, its length in real time, its
 * restart and its colour. Countdown builds the controller over a loaded level, subscribes to
 * Finished and stops the game clock. A test then calls Show and steps frames with RunCountdownFor,
 * which fills shown, while the subscription fills finishedAt. After Show, Hide must come before
 * the next Show.
 */
#include "game/scene/ui/GameResumeUIController.h"

#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/scene/ui/GameHudBuilder.h"
#include "tests/game/scene/ui/HudTestKit.h"

#include <gtest/gtest.h>

namespace Korvale::Tavrine::Game::Scene::UI
{
namespace
{

// Members are built in declaration order: scene first, since game and countdown are made from it,
// and finishedAt before the constructor body subscribes. The handler captures this, so a Countdown
// must stay where it was built.
struct Countdown
{
    Countdown()
        : countdown(
              GameHudBuilder::BuildResumeUI(scene.CreateObject("Countdown"), scene.kit, scene.playedGame))
    {
        countdown.Initialize();
        countdown.Hide();
        countdown.Finished().Subscribe([this] { finishedAt.push_back(scene.Clock().RealTime()); });
        // The countdown follows the pause menu: the game's clock stands still.
        scene.engine.Context().clock.SetTimeScale(0.0F);
    }

    // Frames as the game controller runs them in its countdown state, noting each new text.
    void RunCountdownFor(double seconds)
    {
        // Real time is measured because game time does not move here. The 1e-9 slack avoids an
        // additional frame when the sum of frame times falls just short of end by rounding.
        const double end = scene.Clock().RealTime() + seconds;
        while (scene.Clock().RealTime() + 1e-9 < end)
        {
            scene.RunFrame();
            countdown.PerformUpdate();
            if (shown.empty() || shown.back() != countdown.CountdownText())
            {
                shown.push_back(countdown.CountdownText());
            }
        }
    }

    Testing::HudScene scene;
    Testing::GameSetup game{scene};
    GameResumeUIController& countdown;
    std::vector<std::string> shown;
    std::vector<double> finishedAt;
};

TEST(GameResumeUIControllerTest, CountsThreeTwoOneInRealTimeWhileTheGameIsStoppedAndFinishesAfterItsDuration)
{
    Countdown c;
    const double start = c.scene.Clock().RealTime();
    c.countdown.Show();
    EXPECT_TRUE(c.countdown.IsShown());
    EXPECT_EQ(c.countdown.CountdownText(), "3");
    c.shown.push_back("3");

    c.RunCountdownFor(3.0);

    EXPECT_EQ(c.shown, (std::vector<std::string>{"3", "2", "1"}));
    ASSERT_FALSE(c.finishedAt.empty());
    EXPECT_NEAR(c.finishedAt.front() - start, 2.5, 0.05);
    EXPECT_EQ(c.scene.Clock().TimeScale(), 0.0F);
    EXPECT_TRUE(c.countdown.CheckFinished());
}

TEST(GameResumeUIControllerTest, ShowsTwoOnlyOnceTwoSecondsAreLeft)
{
    Countdown c;
    c.countdown.Show();
    // The counter starts at 2.5 and the text is rounded up: 2.5 - 0.45 = 2.05 reads 3, and 0.1
    // later 1.95 reads 2.
    c.RunCountdownFor(0.45);
    EXPECT_EQ(c.countdown.CountdownText(), "3");
    c.RunCountdownFor(0.1);
    EXPECT_EQ(c.countdown.CountdownText(), "2");
    EXPECT_FALSE(c.countdown.CheckFinished());
    EXPECT_TRUE(c.finishedAt.empty());
}

TEST(GameResumeUIControllerTest, CannotBeShownAgainUntilHiddenAndThenStartsAfresh)
{
    Countdown c;
    c.countdown.Show();
    c.RunCountdownFor(1.0);
    EXPECT_THROW(
        {
            try
            {
                c.countdown.Show();
            }
            catch (const Library::Utils::InvalidOperationException& failure)
            {
                // The message is checked here and the exception thrown on, so that EXPECT_THROW
                // still sees its type.
                EXPECT_STREQ(failure.what(), "Last countdown not stopped.");
                throw;
            }
        },
        Library::Utils::InvalidOperationException);

    c.countdown.Hide();
    const float stoppedAt = c.countdown.CountdownCounter();
    c.RunCountdownFor(0.5);
    EXPECT_EQ(c.countdown.CountdownCounter(), stoppedAt);
    EXPECT_FALSE(c.countdown.IsShown());

    const double again = c.scene.Clock().RealTime();
    c.countdown.Show();
    EXPECT_FLOAT_EQ(c.countdown.CountdownCounter(), 2.5F);
    EXPECT_EQ(c.countdown.CountdownText(), "3");
    c.RunCountdownFor(2.6);
    ASSERT_FALSE(c.finishedAt.empty());
    // The first run was hidden after 1.0 of its 2.5 seconds and did not finish, so the first entry
    // belongs to the second run.
    EXPECT_NEAR(c.finishedAt.front() - again, 2.5, 0.05);
}

TEST(GameResumeUIControllerTest, TakesTheCurrentSectionsTextColourOrTheLastSectionsAfterTheSections)
{
    Countdown c;
    c.game.StartLevel();
    Engine::Text& text = *c.countdown.Owner().GetComponentInChildren<Engine::Text>(true);
    c.countdown.Show();
    EXPECT_EQ(text.GetColor(), Testing::SectionColors(0).foreTextColor);
    c.countdown.Hide();

    // A Post part lies after the sections, so the colour comes from section 1, the last of the two
    // GameSetup makes by default.
    c.game.Progress().CurrentPart()->UpdateTypeAndCharacteristic(Level::PartCharacteristic::Post());
    c.countdown.Show();
    EXPECT_EQ(text.GetColor(), Testing::SectionColors(1).foreTextColor);
}

TEST(GameResumeUIControllerTest, RefusesAnEmptyDuration)
{
    Testing::HudScene scene;
    Engine::Text& text = scene.CreateObject("Text").AddComponent<Engine::Text>();
    GameResumeUIController::Wiring wiring;
    wiring.countdownText = &text;
    wiring.texts = &scene.texts;
    // Not zero, yet already short enough for the constructor to refuse it.
    wiring.duration = 0.001F;
    EXPECT_THROW(GameResumeUIController{wiring}, Library::Utils::ArgumentOutOfRangeException);
}

} // namespace
} // namespace Korvale::Tavrine::Game::Scene::UI
