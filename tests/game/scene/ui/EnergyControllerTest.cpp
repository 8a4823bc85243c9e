/*
 * Checks how the energy bar's fill follows the player's energy and how its colours change from
 * section to section. A test changes the energy or raises a section event, then runs the scene's
 * frame and the controller's update in turn, because the controller moves only when it is updated.
 * The fill closes in on the energy at a speed tied to the remaining distance, with a lower limit.
 * Both fill and colours stand still while the update is told that the game is not running.
 */
#include "game/scene/ui/EnergyController.h"

#include "engine/ui/Image.h"
#include "tests/game/scene/ui/HudTestKit.h"

#include <gtest/gtest.h>

namespace Korvale::Tavrine::Game::Scene::UI
{
namespace
{

// An energy bar of its own that covers twice the distance to the energy a second, and at least 0.1.
struct EnergyBar
{
    explicit EnergyBar(float fillSpeed = 2.0F, float fillMinSpeed = 0.1F)
        : object(scene.CreateObject("EnergyBar"))
        , background(object.AddComponent<Engine::Image>())
        , fill(object.CreateChild("Fill").AddComponent<Engine::Image>())
        , frame(object.CreateChild("Frame").AddComponent<Engine::Image>())
        , controller(object.AddComponent<EnergyController>(
              EnergyController::Wiring{&fill, &frame, fillSpeed, fillMinSpeed, &scene.playedGame}))
    {
        controller.Initialize();
    }

    // Runs frames until the fill has reached the energy, noting each frame's step.
    std::vector<float> StepsToEnergy()
    {
        std::vector<float> steps;
        // The exact comparison works because the fill lands on the energy itself rather than just
        // near it. The limit of 1000 frames keeps a fill that never arrives from hanging the test;
        // the callers' checks of FillAmount would then fail.
        for (int frame = 0;
             frame < 1000 && controller.FillAmount() != scene.playedGame.PlayerStats().Energy(); ++frame)
        {
            const float before = controller.FillAmount();
            scene.RunFrame();
            // The update comes after the scene's frame, so that it works with the time of that
            // frame.
            controller.PerformUpdate(true);
            steps.push_back(controller.FillAmount() - before);
        }
        return steps;
    }

    Testing::HudScene scene;
    // Set up before the controller is made, since members are initialised in the order they are
    // declared.
    Testing::GameSetup game{scene};
    Engine::SceneObject& object;
    Engine::Image& background;
    Engine::Image& fill;
    Engine::Image& frame;
    EnergyController& controller;
};

TEST(EnergyControllerTest, FillsFromEmptyToTheEnergyAtTheStart)
{
    EnergyBar bar;
    EXPECT_EQ(bar.controller.FillAmount(), 0.0F);
    // At least one step is needed: the energy starts at 1 and the fill at 0.
    EXPECT_FALSE(bar.StepsToEnergy().empty());
    EXPECT_EQ(bar.controller.FillAmount(), 1.0F);
}

TEST(EnergyControllerTest, FallingEnergyIsFollowedFastFirstThenSlowerButNeverBelowTheLeastSpeed)
{
    EnergyBar bar;
    // Brings the fill up to 1 first, so that the steps noted later are those of the fall alone.
    bar.StepsToEnergy();
    // The argument is a change, not a new value: 1 - 0.5 leaves 0.5.
    bar.scene.playedGame.PlayerStats().UpdateEnergy(-0.5F);
    const float frameTime = static_cast<float>(Korvale::Testing::HeadlessEngine::FRAME_TIME);

    const std::vector<float> steps = bar.StepsToEnergy();

    // A first step, a last one and at least one between them, or the loop below would check
    // nothing.
    ASSERT_GE(steps.size(), 3U);
    // At first |0.5 - 1| x 2 = 1 unit a second.
    EXPECT_NEAR(-steps.front(), 1.0F * frameTime, 1e-4F);
    // Falling steps are negative, hence the signs. The last step is left out because it may be cut
    // short to land on the energy. The least speed takes over near the end: with 0.05 left to go,
    // 0.05 x 2 is just 0.1 a second.
    for (std::size_t i = 1; i + 1 < steps.size(); ++i)
    {
        EXPECT_LE(-steps[i], -steps[i - 1] + 1e-6F);
        EXPECT_GE(-steps[i], 0.1F * frameTime - 1e-6F);
    }
    EXPECT_EQ(bar.controller.FillAmount(), 0.5F);
}

TEST(EnergyControllerTest, StandsStillWhileTheGameIsNotRunningOrTheBarIsHidden)
{
    EnergyBar bar;
    bar.scene.RunFrame();
    // The scene's time has moved on, but `false` says that the game is not running.
    bar.controller.PerformUpdate(false);
    EXPECT_EQ(bar.controller.FillAmount(), 0.0F);
    bar.object.SetActive(false);
    // Now the game counts as running and the hidden bar alone has to hold the fill back.
    bar.controller.PerformUpdate(true);
    EXPECT_EQ(bar.controller.FillAmount(), 0.0F);
}

TEST(EnergyControllerTest, TakesTheFirstSectionsColoursAtOnceAndFadesIntoTheNextOnesOverItsPrePart)
{
    EnergyBar bar;
    bar.game.StartLevel();
    const auto first = Testing::SectionColors(0);
    EXPECT_EQ(bar.background.GetColor(), first.energyBarBackColor);
    EXPECT_EQ(bar.frame.GetColor(), first.energyBarBorderColor);
    EXPECT_EQ(bar.fill.GetColor(), first.energyColor);

    // The next section's pre part lasts 2 s: the colours fade over 0.95 x 2 s of running play.
    bar.game.Progress().CurrentPart()->duration = 2.0F;
    // Raised by hand, after the duration above is in place. The event by itself leaves the colours
    // as they were.
    bar.game.Progress().ActiveSectionChanged().Raise(0, 1);
    const auto second = Testing::SectionColors(1);
    EXPECT_EQ(bar.background.GetColor(), first.energyBarBackColor);
    bar.scene.RunFor(1.0);
    // A second of scene time with no running play must not count towards the fade.
    bar.controller.PerformUpdate(false);
    EXPECT_EQ(bar.background.GetColor(), first.energyBarBackColor);

    // At 60 frames a second this is 1 s of the 1.9 s fade, so the colour lies between the two
    // sections' colours. The second batch takes it to 2 s, past the end.
    for (int frame = 0; frame < 60; ++frame)
    {
        bar.scene.RunFrame();
        bar.controller.PerformUpdate(true);
    }
    EXPECT_NE(bar.frame.GetColor(), first.energyBarBorderColor);
    EXPECT_NE(bar.frame.GetColor(), second.energyBarBorderColor);
    for (int frame = 0; frame < 60; ++frame)
    {
        bar.scene.RunFrame();
        bar.controller.PerformUpdate(true);
    }
    // Compared exactly: a finished fade has to rest on the new section's colours, not close to
    // them.
    EXPECT_EQ(bar.background.GetColor(), second.energyBarBackColor);
    EXPECT_EQ(bar.frame.GetColor(), second.energyBarBorderColor);
    EXPECT_EQ(bar.fill.GetColor(), second.energyColor);
}

TEST(EnergyControllerTest, RefusesMissingImagesAndSpeedsThatCannotMove)
{
    Testing::HudScene scene;
    Engine::Image& image = scene.CreateObject("Image").AddComponent<Engine::Image>();
    const auto build = [](Engine::Image* fill, Engine::Image* frame, float speed, float minSpeed)
    {
        // The constructor itself makes these checks, so the controller needs no scene object and
        // no Initialize call.
        EnergyController controller(EnergyController::Wiring{fill, frame, speed, minSpeed});
    };
    EXPECT_THROW(build(nullptr, &image, 1, 1), Library::Utils::ArgumentNullException);
    EXPECT_THROW(build(&image, nullptr, 1, 1), Library::Utils::ArgumentNullException);
    EXPECT_THROW(build(&image, &image, 0, 1), Library::Utils::ArgumentOutOfRangeException);
    EXPECT_THROW(build(&image, &image, 1, 0), Library::Utils::ArgumentOutOfRangeException);
}

} // namespace
} // namespace Korvale::Tavrine::Game::Scene::UI
