/*
 * Feeds made-up touches, keys and gamepad states into an InputState, lets a device's controls poll
 * it with Update, and compares the handler calls that come out by name and order. The frame
 * helpers call Update and then BeginFrame, so a press set before a frame is new in that frame
 * alone. The running flag, the back request and UI focus decide whether a poll gets as far as the
 * actions. SharedActionHold is tested between two devices and one handler, where their holds
 * merge.
 */
#include "engine/input/InputState.h"
#include "game/controls/IGameControlHandler.h"
#include "game/controls/KeyboardGameControls.h"
#include "game/controls/SharedActionHold.h"
#include "game/controls/TouchGameControls.h"
#include "game/controls/XBoxGameControls.h"
#include "library/utils/Exceptions.h"

#include <gtest/gtest.h>
#include <initializer_list>
#include <string>
#include <vector>

namespace Korvale::Tavrine::Game::Controls
{
namespace
{

using Engine::GamepadAxis;
using Engine::GamepadButton;
using Engine::Key;
using Engine::Vector2;
using Calls = std::vector<std::string>;

// Writes each call down as a word, so one comparison checks which calls came, how often and in
// what order. The ages of left and right presses go to a list of their own, since the middle start
// carries none.
class RecordingHandler final : public IGameControlHandler
{
public:
    bool HandleBack() override
    {
        calls.push_back("back");
        return consumeBack;
    }
    void HandleActionLeftStart(double secondsBeforePoll) override
    {
        calls.push_back("left start");
        pressAges.push_back(secondsBeforePoll);
    }
    void HandleActionLeftEnd() override { calls.push_back("left end"); }
    void HandleActionRightStart(double secondsBeforePoll) override
    {
        calls.push_back("right start");
        pressAges.push_back(secondsBeforePoll);
    }
    void HandleActionRightEnd() override { calls.push_back("right end"); }
    void HandleActionMiddleStart() override { calls.push_back("middle start"); }
    void HandleActionMiddleEnd() override { calls.push_back("middle end"); }

    // Empties the list as it returns it, so each check sees just the calls since the last one. The
    // press ages are not cleared here and keep growing over a test.
    Calls Take() { return std::exchange(calls, {}); }

    // The answer given to a back request: true makes the controls stop there for the frame, false
    // lets them go on to the actions.
    bool consumeBack = true;
    Calls calls;
    std::vector<double> pressAges;
};

class TouchGameControlsTest : public testing::Test
{
protected:
    TouchGameControlsTest() { input.SetScreen({1080, 1920}, 400); }

    // The order matters: BeginFrame ends the presses of the current frame, so calling it before
    // Update would hide a press the test has just made.
    void Frame(bool isRunning = true)
    {
        controls.Update(isRunning);
        input.BeginFrame();
    }

    // Asks the controls directly, without Update, so no handler call is recorded. The queries run
    // left, right, middle and the first that answers names the region.
    std::string RegionOf(Vector2 position)
    {
        input.TouchDown(1, position);
        Vector2 coords;
        std::string region = controls.IsLeftActionActive(coords)     ? "left"
                             : controls.IsRightActionActive(coords)  ? "right"
                             : controls.IsMiddleActionActive(coords) ? "middle"
                                                                     : "none";
        // Finger 1 is used again for the next position, so its touch is lifted and the input moved
        // on before this returns; otherwise one case could leak into the next.
        input.TouchUp(1, position);
        input.BeginFrame();
        input.BeginFrame();
        return region;
    }

    Engine::InputState input;
    RecordingHandler handler;
    bool uiFocused = false;
    // Declared last because members are built in order of declaration and this one takes the
    // handler and the input. The lambda reads uiFocused when it is called, so a test can change
    // the focus between frames.
    TouchGameControls controls{&handler, input,
                               [this]
                               {
                                   return uiFocused;
                               }};
};

TEST_F(TouchGameControlsTest, TheScreenSplitsAtItsCentreLineAroundTheMiddleSquare)
{
    // On 1080 x 1920 the middle square is centred on (540, 960) with half-side 1080 / 7 = 154.3.
    const std::pair<Vector2, const char*> cases[] = {
        {{540, 100}, "right"},  {{539.5F, 100}, "left"}, {{0, 0}, "left"},       {{1079, 1919}, "right"},
        {{540, 960}, "middle"}, {{694, 1114}, "middle"}, {{386, 806}, "middle"}, {{695, 960}, "right"},
        {{385, 960}, "left"},   {{540, 1115}, "right"},  {{539, 805}, "left"},
    };
    for (const auto& [position, region] : cases)
    {
        EXPECT_EQ(RegionOf(position), region) << position.x << ", " << position.y;
    }
}

TEST_F(TouchGameControlsTest, TwoFingersOnOneSideAreOneAction)
{
    input.TouchDown(1, {100, 500});
    Frame();
    EXPECT_EQ(handler.Take(), Calls{"left start"});
    input.TouchDown(2, {300, 1500});
    Frame();
    input.TouchUp(1, {100, 500});
    Frame();
    // This covers two frames: neither the second finger's arrival nor the first one's leaving may
    // start or end the action. The position then comes from the finger that is left.
    EXPECT_EQ(handler.Take(), Calls{}) << "the second finger still holds the left action";
    Vector2 coords;
    ASSERT_TRUE(controls.IsLeftActionActive(coords));
    EXPECT_EQ(coords, (Vector2{300, 1500}));
    input.TouchUp(2, {300, 1500});
    Frame();
    EXPECT_EQ(handler.Take(), Calls{"left end"});
    EXPECT_FALSE(controls.IsLeftActionActive(coords));
}

TEST_F(TouchGameControlsTest, EachActionStartsAndEndsOnItsOwn)
{
    input.TouchDown(1, {900, 200});
    input.TouchDown(2, {540, 960});
    input.TouchDown(3, {100, 200});
    Frame();
    // The calls come in the fixed order left, right, middle, although the fingers went down right,
    // middle, left.
    EXPECT_EQ(handler.Take(), (Calls{"left start", "right start", "middle start"}));
    input.TouchUp(2, {540, 960});
    // Finger 1 moves but stays on the right side, so its action goes on without a call.
    input.TouchMove(1, {950, 300});
    Frame();
    EXPECT_EQ(handler.Take(), Calls{"middle end"});
    input.CancelAllTouches();
    Frame();
    EXPECT_EQ(handler.Take(), (Calls{"left end", "right end"})) << "canceled touches end their actions";
}

TEST_F(TouchGameControlsTest, WhileNotRunningOnlyTheBackRequestIsHandled)
{
    input.TouchDown(1, {100, 200});
    // A press made while the game is not running is held back, not lost: the finger is still down
    // at the next running frame, and the start is reported then.
    Frame(false);
    EXPECT_EQ(handler.Take(), Calls{});
    Frame();
    EXPECT_EQ(handler.Take(), Calls{"left start"});
    input.TouchUp(1, {100, 200});
    Frame(false);
    Frame(false);
    EXPECT_EQ(handler.Take(), Calls{}) << "the lifted finger's action stays until a running frame";
    Frame();
    EXPECT_EQ(handler.Take(), Calls{"left end"});

    input.RequestBack();
    Frame(false);
    EXPECT_EQ(handler.Take(), Calls{"back"});
}

TEST_F(TouchGameControlsTest, AConsumedBackRequestOrAFocusedControlEndsTheFrame)
{
    input.TouchDown(1, {100, 200});
    input.RequestBack();
    Frame();
    EXPECT_EQ(handler.Take(), Calls{"back"});
    // The finger from the first frame is still down. Once the back request is no longer consumed,
    // the same Update goes on and reports the left start it had put off.
    handler.consumeBack = false;
    input.RequestBack();
    Frame();
    EXPECT_EQ(handler.Take(), (Calls{"back", "left start"}));

    uiFocused = true;
    input.TouchDown(2, {900, 200});
    Frame();
    EXPECT_EQ(handler.Take(), Calls{}) << "touches go to the focused control";
    uiFocused = false;
    Frame();
    EXPECT_EQ(handler.Take(), Calls{"right start"});
}

TEST(GameControlsTest, RefuseAMissingHandler)
{
    Engine::InputState input;
    // Caught by hand instead of with EXPECT_THROW, because the parameter name inside the exception
    // is checked too.
    try
    {
        TouchGameControls controls(nullptr, input);
        ADD_FAILURE() << "controls were built without a handler";
    }
    catch (const Library::Utils::ArgumentNullException& failure)
    {
        EXPECT_EQ(failure.ParamName(), "controlHander");
    }
}

TEST(KeyboardGameControlsTest, ArrowsAreTheActionsAndEscapeIsBack)
{
    Engine::InputState input;
    // Odd sizes make the rounding visible. A tenth of 1081 is 108.1 and gives 108, half is 540.5
    // and gives 540, half of 721 gives 360, and the right position is 973 = 1081 - 108.
    input.SetScreen({1081, 721}, 96);
    RecordingHandler handler;
    KeyboardGameControls controls(&handler, input);
    const auto frame = [&](bool running)
    {
        controls.Update(running);
        input.BeginFrame();
    };

    input.KeyDown(Key::Left);
    input.KeyDown(Key::Down);
    frame(false);
    EXPECT_EQ(handler.Take(), Calls{});
    frame(true);
    EXPECT_EQ(handler.Take(), (Calls{"left start", "middle start"}));
    Vector2 coords;
    ASSERT_TRUE(controls.IsLeftActionActive(coords));
    EXPECT_EQ(coords, (Vector2{108, 360}));
    ASSERT_TRUE(controls.IsMiddleActionActive(coords));
    EXPECT_EQ(coords, (Vector2{540, 360}));
    EXPECT_FALSE(controls.IsRightActionActive(coords));

    input.KeyUp(Key::Left);
    input.KeyDown(Key::Right);
    frame(true);
    EXPECT_EQ(handler.Take(), (Calls{"left end", "right start"}));
    ASSERT_TRUE(controls.IsRightActionActive(coords));
    EXPECT_EQ(coords, (Vector2{973, 360}));

    // Escape and the release of Right fall into the same frame. The consumed back stops that
    // Update before the actions, so the release is reported one frame later.
    input.KeyDown(Key::Escape);
    input.KeyUp(Key::Right);
    frame(true);
    EXPECT_EQ(handler.Take(), Calls{"back"}) << "a consumed back ends the frame";
    frame(true);
    EXPECT_EQ(handler.Take(), Calls{"right end"}) << "Escape is still held but was pressed only once";
}

TEST(XBoxGameControlsTest, BumpersTriggersAndFaceButtonsAreTheActions)
{
    Engine::InputState input;
    input.SetScreen({1280, 720}, 96);
    RecordingHandler handler;
    XBoxGameControls controls(&handler, input);
    const auto frame = [&]
    {
        controls.Update(true);
        input.BeginFrame();
    };

    input.SetGamepadAxis(GamepadAxis::LeftTrigger, XBoxGameControls::TRIGGER_THRESHOLD);
    frame();
    EXPECT_EQ(handler.Take(), Calls{}) << "a trigger resting at the threshold is not held";
    // Just above the threshold, which itself does not count as held. Each action has more than one
    // control here: trigger or bumper for the sides, the face buttons for the middle.
    input.SetGamepadAxis(GamepadAxis::LeftTrigger, 0.3F);
    input.GamepadButtonDown(GamepadButton::RightShoulder);
    input.GamepadButtonDown(GamepadButton::North);
    frame();
    EXPECT_EQ(handler.Take(), (Calls{"left start", "right start", "middle start"}));
    Vector2 coords;
    ASSERT_TRUE(controls.IsRightActionActive(coords));
    EXPECT_EQ(coords, (Vector2{1152, 360}));

    // Each action changes its control between two polls: left from trigger to bumper, right from
    // bumper to trigger, middle from North to South. The poll sees them held throughout, so
    // nothing ends or starts.
    input.SetGamepadAxis(GamepadAxis::LeftTrigger, 0);
    input.GamepadButtonDown(GamepadButton::LeftShoulder);
    input.GamepadButtonUp(GamepadButton::RightShoulder);
    input.SetGamepadAxis(GamepadAxis::RightTrigger, 1);
    input.GamepadButtonUp(GamepadButton::North);
    input.GamepadButtonDown(GamepadButton::South);
    frame();
    EXPECT_EQ(handler.Take(), Calls{}) << "the other control of each action keeps it going";

    input.GamepadButtonUp(GamepadButton::LeftShoulder);
    input.SetGamepadAxis(GamepadAxis::RightTrigger, 0);
    input.GamepadButtonUp(GamepadButton::South);
    // Each face button is released only after its frame and the next is pressed before the
    // following one, so the middle action has no gap. The sides end in the first pass, and the
    // middle ends in the frame after the loop.
    for (GamepadButton face : {GamepadButton::East, GamepadButton::West})
    {
        input.GamepadButtonDown(face);
        frame();
        input.GamepadButtonUp(face);
    }
    EXPECT_EQ(handler.Take(), (Calls{"left end", "right end"}));
    frame();
    EXPECT_EQ(handler.Take(), Calls{"middle end"});

    input.GamepadButtonDown(GamepadButton::Back);
    // Back is handled even while the game is not running.
    controls.Update(false);
    EXPECT_EQ(handler.Take(), Calls{"back"});
}

TEST(GameControlsTest, EveryDeviceSaysHowLongBeforeThePollItsPressHappened)
{
    Engine::InputState input;
    input.SetScreen({1080, 1920}, 400);
    RecordingHandler handler;
    TouchGameControls touch(&handler, input);
    KeyboardGameControls keyboard(&handler, input);
    XBoxGameControls gamepad(&handler, input);

    // Sets the poll time that the ages are measured from: 10.0 - 9.990 = 0.010 for the touch,
    // 0.020 for the key and 0.030 for the left bumper. The second finger adds no entry of its own.
    input.BeginFrame(10.0);
    // Two fingers on the left: the side began with the earlier one.
    input.TouchDown(1, {100, 100}, 9.990);
    input.TouchDown(2, {200, 100}, 9.995);
    input.KeyDown(Key::Right, 9.980);
    input.GamepadButtonDown(GamepadButton::LeftShoulder, 9.970);
    // Later than the poll on a clock that runs ahead: never a negative age.
    input.GamepadButtonDown(GamepadButton::RightShoulder, 10.5);
    // All three poll the same frame, with no BeginFrame between them, so the ages line up in the
    // order touch, keyboard, gamepad.
    for (IGameControls* controls : std::initializer_list<IGameControls*>{&touch, &keyboard, &gamepad})
    {
        controls->Update(true);
    }
    EXPECT_EQ(handler.Take(), (Calls{"left start", "right start", "left start", "right start"}));
    ASSERT_EQ(handler.pressAges.size(), 4U);
    EXPECT_NEAR(handler.pressAges[0], 0.010, 1e-9);
    EXPECT_NEAR(handler.pressAges[1], 0.020, 1e-9);
    EXPECT_NEAR(handler.pressAges[2], 0.030, 1e-9);
    EXPECT_EQ(handler.pressAges[3], 0.0);
}

TEST(SharedActionHoldTest, ASideIsHeldWhileAnyDeviceHoldsIt)
{
    Engine::InputState input;
    input.SetScreen({1080, 1920}, 400);
    RecordingHandler handler;
    SharedActionHold hold(handler);
    // Each device reports to its own handler from the hold, which can then tell whose press or
    // release it was. The controls keep using that handler in later frames, so the hold has to
    // outlive them.
    TouchGameControls touch(&hold.AddDevice(), input);
    KeyboardGameControls keyboard(&hold.AddDevice(), input);
    const auto frame = [&]
    {
        touch.Update(true);
        keyboard.Update(true);
        input.BeginFrame();
    };

    input.TouchDown(1, {100, 100});
    frame();
    EXPECT_EQ(handler.Take(), Calls{"left start"});
    // The left key joins a side the finger already holds, so its start is swallowed, and so is its
    // release while the finger stays. Only the last release reaches the real handler.
    input.KeyDown(Key::Left);
    input.KeyDown(Key::Down);
    frame();
    EXPECT_EQ(handler.Take(), Calls{"middle start"}) << "the left side is already held by the finger";
    input.KeyUp(Key::Left);
    frame();
    EXPECT_EQ(handler.Take(), Calls{}) << "the finger still holds the left side";
    input.TouchUp(1, {100, 100});
    input.KeyUp(Key::Down);
    frame();
    frame();
    EXPECT_EQ(handler.Take(), (Calls{"left end", "middle end"}));

    input.BeginFrame();
    // Two devices were added above, so these are the third and fourth; the fifth is refused.
    hold.AddDevice();
    hold.AddDevice();
    EXPECT_THROW(hold.AddDevice(), Library::Utils::InvalidOperationException);
}

} // namespace
} // namespace Korvale::Tavrine::Game::Controls
