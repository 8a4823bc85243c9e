/*
 * Checks the display shown during play: its fading overlay, progress bar, pause button and need
 * for a level. Hud builds the controller over a loaded level, hands it one RecordingProgress for
 * both progress roles and initializes it; Frame then advances the scene and passes on whether play
 * is running. What the controller tells its progress controllers is read back from the recorder's
 * fields.
 */
#include "game/scene/ui/GameUIController.h"

#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "game/scene/ui/EnergyController.h"
#include "game/scene/ui/GameHudBuilder.h"
#include "game/scene/ui/IGameProgressController.h"
#include "game/scene/ui/IProgressTextController.h"
#include "library/scene/ui/ImageButtonController.h"
#include "tests/game/scene/ui/HudTestKit.h"

#include <gtest/gtest.h>

namespace Korvale::Tavrine::Game::Scene::UI
{

using Common::UI::GameHudTuning;
using Library::Scene::UI::ImageButtonController;
namespace
{

// One object takes both roles, and the two Initialize overloads tell the calls apart: the one with
// a controller keeps its address in hud, the one without arguments sets textInitialized.
class RecordingProgress final : public IGameProgressController, public IProgressTextController
{
public:
    void Initialize(GameUIController& controller) override { hud = &controller; }
    void PerformUpdate(bool isRunning) override { updates.push_back(isRunning); }
    void SetShown(bool value) override { shown = value; }
    void Initialize() override { textInitialized = true; }
    void HandleSectionUpdate(int sectionIndex, const Level::LevelSection&) override
    {
        sections.push_back(sectionIndex);
    }

    GameUIController* hud = nullptr;
    std::vector<bool> updates;
    bool shown = false;
    bool textInitialized = false;
    std::vector<int> sections;
};

// scene and game are declared before controller because building needs the scene, and Initialize
// needs the level that GameSetup loads.
struct Hud
{
    explicit Hud(float overlayDuration = 1.0F)
        : scene(Tuning(overlayDuration))
        , controller(GameHudBuilder::BuildGameUI(scene.CreateObject("GameUI"), scene.kit, scene.playedGame,
                                                 scene.camera))
    {
        // Set before Initialize, which passes the call on to both roles.
        controller.SetProgressControllers(&progress, &progress);
        controller.Initialize();
    }

    static GameHudTuning Tuning(float overlayDuration)
    {
        GameHudTuning tuning = Testing::ShippedTuning();
        tuning.hud.overlayDuration = overlayDuration;
        return tuning;
    }

    void Frame(bool isRunning)
    {
        scene.RunFrame();
        controller.PerformUpdate(isRunning);
    }

    Testing::HudScene scene;
    Testing::GameSetup game{scene};
    RecordingProgress progress;
    GameUIController& controller;
};

TEST(GameUIControllerTest, OverlayFadesOutOverItsDurationOfRunningPlayOnly)
{
    Hud hud(1.0F);
    ASSERT_TRUE(hud.controller.Overlay().Owner().IsActiveSelf());
    EXPECT_EQ(hud.controller.Overlay().GetColor().a, 1.0F);
    // Thirty frames make half of the one-second fade, so alpha is near 1 - 0.5 = 0.5.
    for (int frame = 0; frame < 30; ++frame)
    {
        hud.Frame(true);
    }
    EXPECT_NEAR(hud.controller.Overlay().GetColor().a, 0.5F, 0.02F);
    // Four times as many frames without running play would have ended the fade if they counted.
    for (int frame = 0; frame < 120; ++frame)
    {
        hud.Frame(false);
    }
    EXPECT_NEAR(hud.controller.Overlay().GetColor().a, 0.5F, 0.02F);
    // About thirty frames remain; the one more makes up for rounding in the added frame times.
    for (int frame = 0; frame < 31; ++frame)
    {
        hud.Frame(true);
    }
    EXPECT_FALSE(hud.controller.Overlay().Owner().IsActiveSelf());
    EXPECT_FALSE(hud.controller.IsOverlayDisappearing());
}

TEST(GameUIControllerTest, OverlayWithoutDurationIsHiddenAtOnce)
{
    // A duration of 0.001 counts as none: the overlay is hidden before a first frame has run.
    Hud hud(0.001F);
    EXPECT_FALSE(hud.controller.Overlay().Owner().IsActiveSelf());
    EXPECT_FALSE(hud.controller.IsOverlayDisappearing());
}

TEST(GameUIControllerTest, DrivesTheProgressBarAndShowsAndHidesItWithTheHud)
{
    Hud hud;
    EXPECT_EQ(hud.progress.hud, &hud.controller);
    EXPECT_TRUE(hud.progress.textInitialized);
    hud.Frame(true);
    hud.Frame(false);
    EXPECT_EQ(hud.progress.updates, (std::vector<bool>{true, false}));

    hud.controller.Hide();
    EXPECT_FALSE(hud.controller.IsShown());
    EXPECT_FALSE(hud.progress.shown);
    hud.controller.Show();
    EXPECT_TRUE(hud.controller.IsShown());
    EXPECT_TRUE(hud.progress.shown);
}

TEST(GameUIControllerTest, PauseButtonTakesEachSectionsSideColourAndTheSectionNumberFollows)
{
    Hud hud;
    hud.game.StartLevel();
    Engine::Image* icon = hud.controller.PauseButton().ForeImage();
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(icon->GetColor(), Testing::SectionColors(0).sideForeColor);
    // Raised by hand with the old and the new index, so the section changes without the level
    // being played on.
    hud.game.Progress().ActiveSectionChanged().Raise(0, 1);
    EXPECT_EQ(icon->GetColor(), Testing::SectionColors(1).sideForeColor);
    // An index of -1 stands for no section: nothing is added to sections, which holds 0 from
    // StartLevel and 1 from the event above.
    hud.game.Progress().ActiveSectionChanged().Raise(1, -1);
    EXPECT_EQ(hud.progress.sections, (std::vector<int>{0, 1}));
}

TEST(GameUIControllerTest, TappingThePauseButtonRaisesPauseClickedAndTouchesElsewhereReachThePlayField)
{
    Hud hud;
    int pauses = 0;
    hud.controller.PauseClicked().Subscribe([&pauses] { ++pauses; });
    hud.scene.Tap(hud.controller.PauseButtonWidget());
    EXPECT_EQ(pauses, 1);

    // Touch 2 starts away from the button, so after the frame no widget holds focus.
    hud.scene.engine.Input().BeginTouch(2, {640, 300});
    hud.scene.RunFrame();
    EXPECT_FALSE(hud.scene.events.WidgetHoldsFocus());
}

TEST(GameUIControllerTest, NeedsALoadedLevel)
{
    // Without a GameSetup no level is loaded; building still works, and it is Initialize that
    // throws.
    Testing::HudScene scene;
    GameUIController& controller =
        GameHudBuilder::BuildGameUI(scene.CreateObject("GameUI"), scene.kit, scene.playedGame, scene.camera);
    EXPECT_THROW(controller.Initialize(), Library::Utils::InvalidOperationException);
}

} // namespace
} // namespace Korvale::Tavrine::Game::Scene::UI
