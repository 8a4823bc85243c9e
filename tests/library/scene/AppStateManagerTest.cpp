/*
 * Drives the app-state manager on a headless engine and checks that its two pauses stay separate:
 * the system's, which follows the window state, and the game world's, which is switched by call.
 * The fixture updates the manager by hand after an engine frame, since the window state has to be
 * polled first. Announced changes go into one list that is compared as a whole, so a missing,
 * doubled or misordered event shows.
 */
#include "library/scene/AppStateManager.h"

#include "engine/audio/AudioSystem.h"
#include "engine/core/FrameClock.h"
#include "engine/scene/SceneManager.h"
#include "support/HeadlessEngine.h"

#include <gtest/gtest.h>
#include <vector>

namespace Korvale::Library::Scene
{
namespace
{

using Engine::WindowState;

class AppStateManagerTest : public testing::Test
{
protected:
    AppStateManagerTest()
    {
        engine.OpenScene("Scene", [](Engine::Scene&) {});
        appState.Initialize(engine.Input(), engine.Host().Clock(), engine.Host().Audio());
        appState.AppPauseChanged().Subscribe([this](bool paused) { raised.push_back(paused); });
    }

    // The frame as the services object runs it: input polled first, then the manager's update.
    void RunFrame(WindowState state)
    {
        engine.Input().SetWindowState(state);
        engine.RunFrame();
        appState.PerformUpdate();
    }

    // Has to stay declared before the reference below, which binds to a component on this engine's
    // persistent object while the members are initialised.
    Testing::HeadlessEngine engine;
    AppStateManager& appState = engine.Scenes().PersistentObject().AddComponent<AppStateManager>();
    std::vector<bool> raised;
};

TEST_F(AppStateManagerTest, TheWindowLosingFocusOrBeingMinimisedIsASystemPause)
{
    struct Step
    {
        WindowState state;
        bool paused;
    };
    // Traced through: the first focused step announces nothing, unfocused raises true, minimised
    // keeps that pause, focused raises false, the repeat is silent and the last step raises true.
    const Step steps[] = {
        {WindowState::Focused, false}, {WindowState::Unfocused, true}, {WindowState::Minimized, true},
        {WindowState::Focused, false}, {WindowState::Focused, false},  {WindowState::Minimized, true},
    };
    for (const Step& step : steps)
    {
        RunFrame(step.state);
        EXPECT_EQ(appState.IsAppPaused(), step.paused);
    }
    // Only the changes are announced: unfocused to minimised is still the same pause.
    EXPECT_EQ(raised, (std::vector<bool>{true, false, true}));
}

TEST_F(AppStateManagerTest, APauseOfTheGameWorldStopsGameTimeAndAudioButNotRealTime)
{
    RunFrame(WindowState::Focused);
    appState.PerformFrameworkPause();
    const double gameTime = engine.Host().Clock().GameTime();
    const double realTime = engine.Host().Clock().RealTime();
    // These frames leave out the manager's own update, so the pause has to hold from the call
    // alone.
    engine.RunFrames(30);
    EXPECT_TRUE(engine.Host().Audio().IsPaused());
    EXPECT_EQ(engine.Host().Clock().GameTime(), gameTime);
    // Thirty frames come to about half a second, so 0.4 leaves some margin.
    EXPECT_GT(engine.Host().Clock().RealTime(), realTime + 0.4);

    appState.PerformFrameworkResume();
    engine.RunFrames(30);
    EXPECT_FALSE(engine.Host().Audio().IsPaused());
    EXPECT_EQ(engine.Host().Clock().TimeScale(), 1.0F);
    // Paused time is not made up afterwards: the clock goes on from its frozen value and gains
    // 0.5, not 1.0.
    EXPECT_NEAR(engine.Host().Clock().GameTime(), gameTime + 0.5, 1e-3);
    // The game world's pause is not the system's.
    EXPECT_FALSE(appState.IsAppPaused());
    EXPECT_TRUE(raised.empty());
}

} // namespace
} // namespace Korvale::Library::Scene
