/*
 * Scripted touches, keys, gamepad input and text are fed in, and the tests check what each poll
 * makes of them. A change becomes visible with the next Poll, which stands for one frame. Touch
 * phases, presses, back requests and typed text describe that one frame, while held keys last
 * across polls. A time source can be passed in to check when each change is said to have happened.
 */
#include "engine/input/ScriptedInput.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace Korvale::Engine
{
namespace
{

// Keeps the order of the touches, so a comparison checks which touch has which phase and also how
// many there are.
std::vector<TouchPhase> Phases(const IInput& input)
{
    std::vector<TouchPhase> phases;
    for (const Touch& touch : input.Touches())
    {
        phases.push_back(touch.phase);
    }
    return phases;
}

using P = TouchPhase;

TEST(InputStateTest, ATouchGoesThroughItsPhasesFrameByFrame)
{
    ScriptedInput input;
    input.BeginTouch(1, {10, 20});
    input.Poll();
    EXPECT_EQ(Phases(input), (std::vector{P::Began}));

    input.Poll();
    EXPECT_EQ(Phases(input), (std::vector{P::Stationary}));

    input.MoveTouch(1, {30, 20});
    input.Poll();
    EXPECT_EQ(Phases(input), (std::vector{P::Moved}));
    EXPECT_EQ(input.Touches()[0].position, (Vector2{30, 20}));

    input.EndTouch(1, {31, 20});
    input.Poll();
    EXPECT_EQ(Phases(input), (std::vector{P::Ended}));

    // An ended touch stays listed for one poll so that its Ended phase can be read, and is gone in
    // the next.
    input.Poll();
    EXPECT_TRUE(input.Touches().empty());
}

TEST(InputStateTest, ATapWithinOneFrameBeginsInOneFrameAndEndsInTheNext)
{
    ScriptedInput input;
    input.BeginTouch(1, {10, 20});
    // The end arrives before the begin has been polled, so it is held over to the next poll;
    // otherwise one of the two phases would be lost. Touch 2 shows that only the first touch is
    // ended by it.
    input.EndTouch(1, {10, 20});
    input.BeginTouch(2, {500, 20});
    input.Poll();
    EXPECT_EQ(Phases(input), (std::vector{P::Began, P::Began}));

    input.Poll();
    EXPECT_EQ(Phases(input), (std::vector{P::Ended, P::Stationary}));
}

TEST(InputStateTest, TouchesBeyondTheLimitAreIgnored)
{
    ScriptedInput input;
    for (int id = 0; id < static_cast<int>(InputState::MAX_TOUCHES) + 4; ++id)
    {
        input.BeginTouch(id, {0, 0});
    }
    input.Poll();
    EXPECT_EQ(input.Touches().size(), InputState::MAX_TOUCHES);
}

TEST(InputStateTest, KeysAreHeldUntilReleasedAndPressedForOneFrame)
{
    ScriptedInput input;
    input.PressKey(Key::Space);
    input.RequestBack();
    input.Poll();
    EXPECT_TRUE(input.IsKeyHeld(Key::Space));
    EXPECT_TRUE(input.WasKeyPressed(Key::Space));
    EXPECT_TRUE(input.BackRequested());

    // Nothing new arrives before this poll: the key stays held, but the press and the back request
    // have run out.
    input.Poll();
    EXPECT_TRUE(input.IsKeyHeld(Key::Space));
    EXPECT_FALSE(input.WasKeyPressed(Key::Space));
    EXPECT_FALSE(input.BackRequested());

    input.ReleaseKey(Key::Space);
    input.PressGamepadButton(GamepadButton::South);
    input.SetGamepadAxis(GamepadAxis::LeftX, -0.5F);
    input.Poll();
    EXPECT_FALSE(input.IsKeyHeld(Key::Space));
    EXPECT_TRUE(input.WasGamepadButtonPressed(GamepadButton::South));
    EXPECT_FLOAT_EQ(input.GamepadAxisValue(GamepadAxis::LeftX), -0.5F);
}

TEST(InputStateTest, TypedTextLastsOneFrameAndKeepsOnlyWholeCharactersThatFit)
{
    ScriptedInput input;
    input.TypeText("stars ");
    input.TypeText("d\xc3\xa9");
    input.Poll();
    EXPECT_EQ(input.TypedText(), "stars d\xc3\xa9");
    input.Poll();
    EXPECT_TRUE(input.TypedText().empty());

    // A two-byte character that would end one byte past the limit is dropped whole.
    input.TypeText(std::string(InputState::MAX_TYPED_TEXT - 1, 'a'));
    // The literal is split because a hex escape takes in every hex digit that follows, and 'b' is
    // one. One byte is still free, yet the 'b' after the dropped character is not kept either.
    input.TypeText("\xc3\xa9" "b");
    input.Poll();
    EXPECT_EQ(input.TypedText(), std::string(InputState::MAX_TYPED_TEXT - 1, 'a'));
}

TEST(InputStateTest, EveryChangeKeepsWhenItHappenedOnThePollsClock)
{
    ManualTimeSource clock;
    ScriptedInput input(&clock);
    clock.Step(5.0);
    // The last argument is how long ago the change happened, in seconds: 5.0 - 0.004 gives 4.996,
    // and for the key 5.0 - 0.012 gives 4.988.
    input.BeginTouch(1, {10, 20}, 0.004);
    input.PressKey(Key::Left, 0.012);
    input.PressGamepadButton(GamepadButton::South);
    input.Poll();
    EXPECT_DOUBLE_EQ(input.PollTime(), 5.0);
    ASSERT_EQ(input.Touches().size(), 1U);
    EXPECT_DOUBLE_EQ(input.Touches()[0].beganTime, 4.996);
    EXPECT_DOUBLE_EQ(input.KeyChangeTime(Key::Left), 4.988);
    EXPECT_DOUBLE_EQ(input.GamepadButtonChangeTime(GamepadButton::South), 5.0)
        << "without a time: at the poll";

    // Held on, the key keeps the moment it went down; a repeated down changes nothing.
    clock.Step(0.5);
    input.PressKey(Key::Left);
    input.Poll();
    EXPECT_DOUBLE_EQ(input.KeyChangeTime(Key::Left), 4.988);
    EXPECT_DOUBLE_EQ(input.Touches()[0].beganTime, 4.996);
    // The clock now stands at 5.5, so a release 0.1 s ago is dated 5.4.
    input.ReleaseKey(Key::Left, 0.1);
    input.Poll();
    EXPECT_DOUBLE_EQ(input.KeyChangeTime(Key::Left), 5.4);
}

} // namespace
} // namespace Korvale::Engine
