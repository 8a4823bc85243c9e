/*
 * Plays complete levels in a headless rig and checks the game controller's state machine from
 * start to win, loss, error, pause and restart. A test advances frames until a state is reached,
 * acts through the controller's click handlers or the simulated input, then compares the state
 * with the menus shown, the clocks, the audio and the timeline. A pause returns to play through
 * the countdown, while an error stays until the player acts.
 */
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/FrameClock.h"
#include "game/general/GameCharacteristic.h"
#include "game/level/LevelProgressDescription.h"
#include "game/scene/audio/EngineGameAudioManager.h"
#include "library/utils/Exceptions.h"
#include "tests/game/scene/game/GameSceneRig.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <vector>

namespace Korvale::Tavrine::Game::Scene::Game::Testing
{
namespace
{

using State = GameController::State;
using General::GameMode;

// Changes the audio manager by ticking it outside a frame, so call it only once the frames under
// test have run.
bool AnySubPlaying(GameSceneRig& rig)
{
    auto& audio = rig.Find<Audio::EngineGameAudioManager>();
    // The game reads the audio only while it runs; read it afresh.
    audio.Tick();
    return audio.IsPlaying(0) || audio.IsPlaying(1);
}

// Runs the same playthrough once for each mode listed in the instantiation below, with the mode as
// the parameter.
class GameModesTest : public ::testing::TestWithParam<GameMode>
{
};

TEST_P(GameModesTest, AutoplayWinsTheLevelAndShowsTheFinishMenu)
{
    GameSceneRigOptions options;
    options.mode = GetParam();
    GameSceneRig rig(options);
    ASSERT_TRUE(rig.RunUntilState(State::Running, 1.0));
    EXPECT_TRUE(rig.Screens().gameUIShown);
    EXPECT_FALSE(rig.Screens().gameMenuShown);

    // Waiting for the end of Running, not for Win, lets a loss or an error stop the wait at once,
    // and the next check then names the state reached instead of a timeout.
    ASSERT_TRUE(rig.RunUntil([&] { return rig.Controller().GetState() != State::Running; }, 90.0))
        << rig.Controller().FailureMessage();
    EXPECT_EQ(rig.Controller().GetState(), State::Win) << rig.Controller().FailureMessage();
    EXPECT_TRUE(rig.Screens().winShown);
    EXPECT_FALSE(rig.Screens().gameUIShown);
    const auto* timeline = rig.Timeline();
    EXPECT_EQ(timeline->ShortNotesFailedCount(), 0);
    EXPECT_EQ(timeline->LongNoteBarsFailedCount(), 0);
    // Guards against an empty success: a level whose notes never asked for a touch would also
    // finish with no failures.
    EXPECT_GT(rig.Autoplay()->TouchesCount(), 10);
}

INSTANTIATE_TEST_SUITE_P(EveryMode, GameModesTest,
                         ::testing::Values(GameMode::Sustained, GameMode::NotSustained,
                                           GameMode::BlindNotSustained, GameMode::Perfect));

TEST(GameControllerTest, WithoutInputPerfectLosesAtTheFirstNoteAndSustainedNeverWins)
{
    GameSceneRigOptions perfect;
    perfect.mode = GameMode::Perfect;
    // Nobody touches the screen in either half of this test, so each note that comes up is missed.
    perfect.autoplay = false;
    GameSceneRig lost(perfect);
    ASSERT_TRUE(lost.RunUntilState(State::Loss, 30.0)) << lost.Controller().FailureMessage();
    EXPECT_TRUE(lost.Screens().lossShown);
    lost.RunFrame();
    EXPECT_FALSE(AnySubPlaying(lost));

    GameSceneRigOptions sustained;
    sustained.autoplay = false;
    GameSceneRig unplayed(sustained);
    // These 2400 frames carry the level past its first notes. The failed count below proves that
    // notes were missed, so the game is still Running because this mode tolerates misses, not
    // because nothing had come up.
    unplayed.RunFrames(60 * 40);
    EXPECT_EQ(unplayed.Controller().GetState(), State::Running);
    EXPECT_GT(unplayed.Timeline()->ShortNotesFailedCount(), 0);
}

TEST(GameControllerTest, ThePlayersVolumesScaleTheLevelsMusicAndEffects)
{
    // The sources' volumes on the first frame, before the level mutes or unmutes any track.
    const auto volumes = [](GameSceneRig& rig)
    {
        // Each child of the audio manager's object is expected to carry an audio source; the
        // lookup is dereferenced unchecked, so a child without one would crash the test.
        const Engine::SceneObject& audio = rig.Find<Audio::EngineGameAudioManager>().Owner();
        std::vector<float> found;
        for (std::size_t i = 0; i < audio.ChildCount(); ++i)
        {
            found.push_back(audio.Child(i).GetComponent<Engine::AudioSource>()->Volume());
        }
        return found;
    };
    GameSceneRig full;
    GameSceneRigOptions quieterOptions;
    // The percentages become plain factors on the sources' volumes: 50 gives 0.5 for the tracks
    // and 20 gives 0.2 for the effects.
    quieterOptions.alterGeneral = [](Common::Persistency::Model::GeneralPersistentInfo& general)
    {
        general.SetMusicVolumePercent(50);
        general.SetEffectsVolumePercent(20);
    };
    GameSceneRig quieter(quieterOptions);
    // Both rigs run exactly one frame, so their sources are compared at the same moment of the
    // level.
    full.Headless().RunFrame();
    quieter.Headless().RunFrame();
    const auto fullVolumes = volumes(full);
    const auto quieterVolumes = volumes(quieter);
    ASSERT_EQ(fullVolumes.size(), quieterVolumes.size());
    // At least one track and the effects' source are needed for the comparisons below to mean
    // anything.
    ASSERT_GT(fullVolumes.size(), 1U);
    // The effects' source comes last, after every track's.
    for (std::size_t i = 0; i + 1 < fullVolumes.size(); ++i)
    {
        EXPECT_FLOAT_EQ(quieterVolumes[i], fullVolumes[i] * 0.5F) << "track source " << i;
    }
    // The loop above would also pass if every track were silent, since 0 equals half of 0. The
    // range stops before the last element to leave the effects out.
    EXPECT_GT(*std::max_element(fullVolumes.begin(), fullVolumes.end() - 1), 0.0F) << "no track sounds";
    EXPECT_GT(fullVolumes.back(), 0.0F);
    EXPECT_FLOAT_EQ(quieterVolumes.back(), fullVolumes.back() * 0.2F);
}

// A frame that holds for a long while (a phone busy elsewhere, a page decoding) moves the audio clock
// past notes, past a clip's end or past a whole part at once: the level goes on from where the music
// is and is still won. Frequent short holds land at every moment of a part, its end among them.
TEST(GameControllerTest, FramesThatHoldPastNotesAndWholePartsLeaveTheLevelPlayable)
{
    struct Case
    {
        // Length in seconds of a held frame, followed by the spacing between holds and the frame
        // of the first one, both counted from the moment the game is Running.
        double hold;
        int everyFrames;
        int firstFrame;
    };
    // The first case holds at frames 96, 193, 290 and so on. A spacing of 100000 exceeds the
    // loop's limit of 24000 frames, so those cases hold exactly once, each at a different point of
    // the level.
    const Case cases[] = {
        {0.3, 97, 96}, {1.0, 131, 130}, {5.0, 100000, 60}, {5.0, 100000, 400}, {5.0, 100000, 700},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(::testing::Message() << c.hold << " s from frame " << c.firstFrame);
        GameSceneRig rig;
        ASSERT_TRUE(rig.RunUntilState(State::Running, 1.0));
        // The frame limit ends the loop if the level gets stuck; the state is then still Running
        // and the check for Win fails.
        for (int frame = 0; rig.Controller().GetState() == State::Running && frame < 60 * 400; ++frame)
        {
            const bool holds = frame >= c.firstFrame && (frame - c.firstFrame) % c.everyFrames == 0;
            // A hold is one single frame with a long duration, not many short ones, so the game
            // gets no chance to update in between.
            rig.Headless().RunFrame(holds ? c.hold : Korvale::Testing::HeadlessEngine::FRAME_TIME);
        }
        EXPECT_EQ(rig.Controller().GetState(), State::Win) << rig.Controller().FailureMessage();
    }
}

TEST(GameControllerTest, StarsAreEvaluatedBeforeTheFinishMenuShowsThem)
{
    GameSceneRig rig;
    // Stays at -1 if the finish menu is never shown, which no real star count can be mistaken for.
    int starsShown = -1;
    // The count is read at the very moment the menu is shown. Reading it after the win would also
    // pass if the stars were evaluated too late for the menu.
    rig.Screens().onShowWin = [&]
    {
        starsShown = rig.Timeline()->StarsCount();
    };
    ASSERT_TRUE(rig.RunUntilState(State::Win, 90.0)) << rig.Controller().FailureMessage();
    EXPECT_EQ(starsShown, 3);
}

TEST(GameControllerTest, PauseStopsTheAudioClockAndGameTimeAndResumesThroughTheCountdown)
{
    GameSceneRig rig;
    ASSERT_TRUE(rig.RunUntilState(State::Running, 1.0));
    rig.RunFrames(120);
    auto& context = rig.Headless().Context();
    rig.Controller().HandlePauseClick();
    ASSERT_EQ(rig.Controller().GetState(), State::Paused);
    EXPECT_TRUE(rig.Screens().gameMenuShown);
    EXPECT_FALSE(rig.Screens().gameUIShown);
    // One paused frame runs before the readings are taken, so that they describe a settled pause
    // and not the frame of the click.
    rig.RunFrame();
    const double audioClock = context.audio.ClockTime();
    const double gameTime = context.clock.GameTime();
    const float progress = rig.Timeline()->CurrentPart()->timeProgress;
    rig.RunFrames(90);
    // Exact equality is intended, even for floating-point values: during a pause the clocks must
    // not move at all.
    EXPECT_EQ(context.audio.ClockTime(), audioClock);
    EXPECT_EQ(context.clock.GameTime(), gameTime);
    EXPECT_EQ(rig.Timeline()->CurrentPart()->timeProgress, progress);

    rig.Controller().HandleResumeClick();
    ASSERT_EQ(rig.Controller().GetState(), State::Countdown);
    EXPECT_TRUE(rig.Screens().countdownShown);
    EXPECT_FALSE(rig.Screens().gameMenuShown);
    // The countdown is a state of its own that lasts beyond these 60 frames, and the audio clock
    // stays where the pause left it until Running returns.
    rig.RunFrames(60);
    EXPECT_EQ(rig.Controller().GetState(), State::Countdown);
    EXPECT_EQ(context.audio.ClockTime(), audioClock);
    ASSERT_TRUE(rig.RunUntilState(State::Running, 3.0));
    EXPECT_FALSE(rig.Screens().countdownShown);
    rig.RunFrames(30);
    EXPECT_GT(context.audio.ClockTime(), audioClock);
    EXPECT_GT(context.clock.GameTime(), gameTime);
    // Playing on to a win shows that music and notes still agree after the pause.
    ASSERT_TRUE(rig.RunUntilState(State::Win, 90.0)) << rig.Controller().FailureMessage();
}

TEST(GameControllerTest, TheSystemPausesTheGameAndOnlyAFinishedGameComesBackByItself)
{
    GameSceneRig rig;
    ASSERT_TRUE(rig.RunUntilState(State::Running, 1.0));
    auto& input = rig.Headless().Input();
    input.SetWindowState(Engine::WindowState::Minimized);
    rig.RunFrame();
    EXPECT_EQ(rig.Controller().GetState(), State::Paused);
    EXPECT_TRUE(rig.Controller().IsAppPaused());
    // Back does nothing while the system holds the game.
    EXPECT_FALSE(rig.Controller().HandleBack());
    // Getting the focus back does not resume a level that was being played; the player has to ask
    // for it, and it then goes through the countdown.
    input.SetWindowState(Engine::WindowState::Focused);
    rig.RunFrames(3);
    EXPECT_EQ(rig.Controller().GetState(), State::Paused);

    rig.Controller().HandleResumeClick();
    ASSERT_TRUE(rig.RunUntilState(State::Win, 90.0)) << rig.Controller().FailureMessage();
    // A finished game is paused as well, with time stopped, but it has nothing to resume, so the
    // focus alone brings back Win and the normal time scale.
    input.SetWindowState(Engine::WindowState::Unfocused);
    rig.RunFrame();
    EXPECT_EQ(rig.Controller().GetState(), State::Paused);
    EXPECT_EQ(rig.Headless().Context().clock.TimeScale(), 0.0F);
    input.SetWindowState(Engine::WindowState::Focused);
    rig.RunFrame();
    EXPECT_EQ(rig.Controller().GetState(), State::Win);
    EXPECT_EQ(rig.Headless().Context().clock.TimeScale(), 1.0F);
}

TEST(GameControllerTest, OneBackRequestPausesOnceWhateverControlsSeeIt)
{
    GameSceneRig rig;
    ASSERT_TRUE(rig.RunUntilState(State::Running, 1.0));
    auto& input = rig.Headless().Input();
    // Back and Escape arrive in the same frame. Were both acted on, the first would pause and the
    // second would start the countdown, as the later request does, so Paused proves that only one
    // counted.
    input.RequestBack();
    input.PressKey(Engine::Key::Escape);
    rig.RunFrame();
    // The key is released so that the next frame sees the new back request alone.
    input.ReleaseKey(Engine::Key::Escape);
    EXPECT_EQ(rig.Controller().GetState(), State::Paused);
    input.RequestBack();
    rig.RunFrame();
    EXPECT_EQ(rig.Controller().GetState(), State::Countdown);
}

TEST(GameControllerTest, AFailureDuringAFrameLeavesTheGameInErrorWithTheAudioStopped)
{
    GameSceneRig rig;
    // The performance sample, sent while the level plays, is where the frame fails.
    rig.Tracker().failingEvent = "game_stats";
    ASSERT_TRUE(rig.RunUntilState(State::Running, 1.0));
    // The failure turns up some time into play, so the wait is for the game to leave Running, and
    // the checks after it tell an error from a win.
    ASSERT_TRUE(rig.RunUntil([&] { return rig.Controller().GetState() != State::Running; }, 30.0));
    EXPECT_EQ(rig.Controller().GetState(), State::Error);
    EXPECT_EQ(rig.Controller().FailureMessage(), "The analytics broke.");
    EXPECT_TRUE(rig.Screens().errorMenuShown);
    EXPECT_TRUE(rig.Headless().Log().Contains(GameController::UPDATE_EXCEPTION_MESSAGE));
    // Readings taken right after the failure: the 60 frames that follow must neither send another
    // event nor move the level on.
    const std::size_t events = rig.Tracker().events.size();
    const float progress = rig.Timeline()->CurrentPart()->timeProgress;
    rig.RunFrames(60);
    EXPECT_FALSE(AnySubPlaying(rig));
    EXPECT_EQ(rig.Tracker().events.size(), events);
    EXPECT_EQ(rig.Timeline()->CurrentPart()->timeProgress, progress);
    EXPECT_EQ(rig.Controller().GetState(), State::Error);
    // A second failure finds the game in Error and keeps the state the first one came from.
    rig.Controller().SetState(State::Error);
    EXPECT_EQ(rig.Controller().GetState(), State::Error);
    EXPECT_EQ(rig.Controller().PrevState(), State::Running);
    EXPECT_TRUE(rig.Screens().errorMenuShown);
}

TEST(GameControllerTest, WithoutAGameSetTheErrorMenuWearsTheDefaultAppearance)
{
    GameSceneRigOptions options;
    options.setUpGame = false;
    GameSceneRig rig(options);
    // The result of the wait is not checked here; if the game were still Starting, the next line
    // would fail.
    rig.RunUntil([&] { return rig.Controller().GetState() != State::Starting; }, 1.0);
    EXPECT_EQ(rig.Controller().GetState(), State::Error);
    EXPECT_EQ(rig.Controller().FailureMessage(), GameController::GAME_NOT_SET_MESSAGE);
    EXPECT_TRUE(rig.Screens().errorMenuInitialized);
    EXPECT_TRUE(rig.Screens().errorMenuShown);
    // Without a chosen level there is no appearance to take colours from, so the text must still
    // come out opaque enough to read.
    EXPECT_GT(rig.Screens().errorMenuTextColor.a, 0.5F);
    rig.RunFrames(10);
    EXPECT_EQ(rig.Controller().GetState(), State::Error);
    // The error menu's buttons still act.
    rig.Controller().HandleRestartClick();
    EXPECT_EQ(rig.Controller().GetState(), State::Ending);
}

TEST(GameControllerTest, ADisallowedSwitchNamesBothStatesAndLeavesTheStatesAsTheyWere)
{
    GameSceneRig rig;
    ASSERT_TRUE(rig.RunUntilState(State::Running, 1.0));
    // A target state and the full text of the exception expected when the switch to it is refused.
    struct Case
    {
        State to;
        const char* message;
    };
    const auto expectRefused = [&rig](const std::vector<Case>& cases)
    {
        // The states are read once before the loop, so each refused switch is compared with the
        // same starting point and one that slipped through would show.
        const State state = rig.Controller().GetState();
        const State prevState = rig.Controller().PrevState();
        for (const Case& c : cases)
        {
            try
            {
                rig.Controller().SetState(c.to);
                // Reached only if the switch did not throw. An exception of another type is not
                // caught here and fails the test by itself.
                ADD_FAILURE() << c.message << " was allowed";
            }
            catch (const Library::Utils::ArgumentException& failure)
            {
                EXPECT_STREQ(failure.what(), c.message);
            }
            EXPECT_EQ(rig.Controller().GetState(), state) << c.message;
            EXPECT_EQ(rig.Controller().PrevState(), prevState) << c.message;
        }
    };
    expectRefused({
        {State::Countdown, "Unable to switch from state Running to state Countdown."},
        {State::Running, "Unable to switch from state Running to state Running."},
        {State::Starting, "Unable to switch from state Running to state Starting."},
        {State::Ending, "Unable to switch from state Running to state Ending."},
    });
    rig.Controller().HandlePauseClick();
    ASSERT_EQ(rig.Controller().GetState(), State::Paused);
    // Paused cannot go straight to Running: the way back leads through Countdown, which is why
    // that state is missing from this list.
    expectRefused({
        {State::Running, "Unable to switch from state Paused to state Running."},
        {State::Paused, "Unable to switch from state Paused to state Paused."},
        {State::TutorialBreak, "Unable to switch from state Paused to state TutorialBreak."},
    });
}

TEST(GameControllerTest, RestartFromThePauseMenuStartsTheLevelAgainInANewScene)
{
    GameSceneRig rig;
    ASSERT_TRUE(rig.RunUntilState(State::Running, 1.0));
    rig.RunFrames(100);
    rig.Controller().HandlePauseClick();
    rig.Controller().HandleRestartClick();
    EXPECT_EQ(rig.Controller().GetState(), State::Ending);
    // The level is let go as soon as the restart is clicked, before another frame runs, so a
    // timeline pointer taken earlier must not be used after this.
    EXPECT_EQ(rig.Timeline(), nullptr);
    rig.RunFrames(3);
    // The restarted level has a controller of its own, so it is looked up in the active scene
    // instead of through the rig's earlier one.
    auto* restarted = rig.Headless().Scenes().ActiveScene()->FindComponent<GameController>(true);
    ASSERT_NE(restarted, nullptr);
    EXPECT_EQ(restarted->GetState(), State::Running) << restarted->FailureMessage();
    const auto* timeline = rig.Timeline();
    ASSERT_NE(timeline, nullptr);
    // Play begins again at the pre part of section 0, with little progress after the few frames
    // run since the click.
    EXPECT_EQ(timeline->CurrentPart()->characteristic, Level::PartCharacteristic::Pre(0));
    EXPECT_LT(timeline->CurrentPart()->timeProgress, 0.5F);
    // The restart came out of a pause, so this makes sure that the stopped time did not carry over
    // into the new scene.
    EXPECT_EQ(rig.Headless().Context().clock.TimeScale(), 1.0F);
}

} // namespace
} // namespace Korvale::Tavrine::Game::Scene::Game::Testing
