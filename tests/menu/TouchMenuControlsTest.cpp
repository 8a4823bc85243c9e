// The menu's drag controls: a touch becomes a drag only once it has moved far enough along both
// axes (a zero threshold leaves an axis out), the handler hears exactly one phase per frame, lifted
// and cancelled touches end the drag, a second finger does not take over from the first, and a
// button holding the focus keeps the carousel still.

#include "menu/controls/TouchMenuControls.h"

#include "engine/input/InputState.h"
#include "library/utils/Exceptions.h"
#include "menu/controls/IMenuDragControlHandler.h"

#include <gtest/gtest.h>
#include <vector>

namespace Korvale::Tavrine::Menu::Controls
{
namespace
{

// One call as the handler got it, with the phase and the point passed along.
struct Call
{
    DragPhase phase;
    Engine::Vector2 coords;
};

// Despite its name, HandleDragStart receives every phase, None and Progress included, so the list
// holds one entry for each update of the controls.
class RecordingHandler final : public IMenuDragControlHandler
{
public:
    void HandleDragStart(DragPhase dragPhase, Engine::Vector2 screenCoords) override
    {
        calls.push_back({dragPhase, screenCoords});
    }
    std::vector<Call> calls;
};

// 1000 x 500 pixels: the threshold of 2% sideways is 20 pixels; the carousel's threshold leaves
// the vertical out.
class TouchMenuControlsTest : public testing::Test
{
protected:
    TouchMenuControlsTest() { input.SetScreen({1000, 500}, 96.0F); }

    // One frame: what the script did to the touches, then the controls' update.
    template <class Script> DragPhase Frame(Script script)
    {
        // The new frame has to begin before the script runs, so that the touch changes count for
        // this frame and the update below sees them.
        input.BeginFrame();
        script(input);
        // Counted before the update, so the check catches both a silent frame and one with two
        // calls.
        const std::size_t before = handler.calls.size();
        controls.Update();
        EXPECT_EQ(handler.calls.size(), before + 1) << "one call per frame";
        return handler.calls.back().phase;
    }
    // A frame in which no touch changes: a finger that is down stays down where it was.
    DragPhase Idle()
    {
        return Frame([](Engine::InputState&) {});
    }

    // Input and handler come before the controls because the controls are built from them; they
    // are then also destroyed after the controls.
    Engine::InputState input;
    RecordingHandler handler;
    // The controls get a function that reads this flag, not a copy of its value, so a test can
    // change the focus between two frames.
    bool focused = false;
    TouchMenuControls controls{&handler,
                               {0.02F, 0.0F},
                               input,
                               [this]
                               {
                                   return focused;
                               }};
};

// 519 is 19 pixels from 500, one short of the 20 needed. The rise of 9 pixels does not matter, as
// the vertical threshold is zero. Lifting the finger afterwards must not produce a late start
// either.
TEST_F(TouchMenuControlsTest, ATouchThatStaysCloseIsNoDrag)
{
    EXPECT_EQ(Frame([](Engine::InputState& state) { state.TouchDown(1, {500, 250}); }), DragPhase::None);
    EXPECT_EQ(Frame([](Engine::InputState& state) { state.TouchMove(1, {519, 259}); }), DragPhase::None);
    EXPECT_EQ(Frame([](Engine::InputState& state) { state.TouchUp(1, {519, 259}); }), DragPhase::None);
    EXPECT_EQ(controls.CurrentDragState(), MenuDragControlsBase::DragState::None);
}

TEST_F(TouchMenuControlsTest, MovingPastTheThresholdStartsADragThatEndsWhenLifted)
{
    struct Case
    {
        const char* name;
        Engine::Vector2 to;
    };
    // All cases run on the same controls, so each one also shows that the drag before it left
    // nothing behind. 520 is exactly 20 pixels away, which is enough, and 470 shows that the
    // distance counts in both directions.
    for (const Case& move : {Case{"level, sideways", {520, 250}}, Case{"sideways and up", {525, 300}},
                             Case{"back the other way", {470, 245}}})
    {
        SCOPED_TRACE(move.name);
        EXPECT_EQ(Frame([](Engine::InputState& state) { state.TouchDown(1, {500, 250}); }), DragPhase::None);
        EXPECT_EQ(Frame([&move](Engine::InputState& state) { state.TouchMove(1, move.to); }),
                  DragPhase::Start);
        // The start reports where the finger is now, not where it first touched.
        EXPECT_EQ(handler.calls.back().coords, move.to);
        EXPECT_EQ(Frame(
                      [](Engine::InputState& state) {
                          state.TouchMove(1, {700, 300});
                      }),
                  DragPhase::Progress);
        EXPECT_EQ(handler.calls.back().coords, (Engine::Vector2{700, 300}));
        EXPECT_EQ(Idle(), DragPhase::Progress) << "a finger held still still drags";
        EXPECT_EQ(Frame([](Engine::InputState& state) { state.TouchUp(1, {700, 300}); }), DragPhase::None);
        // Without a drag the handler gets the zero point, not the place where the finger was
        // lifted.
        EXPECT_EQ(handler.calls.back().coords, (Engine::Vector2{0, 0}));
        EXPECT_EQ(Idle(), DragPhase::None);
    }
}

// Builds its own controls for each case, because the threshold is fixed when they are created and
// the fixture has just one.
TEST(TouchMenuControls, ADragNeedsBothAxesPastTheirThresholdsAndAZeroLeavesAnAxisOut)
{
    struct Case
    {
        const char* name;
        Engine::Vector2 threshold;
        Engine::Vector2 to;
        DragPhase expected;
    };
    // From (500, 250) on a 1000 x 500 screen: 5% is 50 pixels sideways and 25 up.
    const Case cases[] = {
        {"sideways only, level", {0.05F, 0.0F}, {550, 250}, DragPhase::Start},
        {"sideways only, with a rise", {0.05F, 0.0F}, {550, 400}, DragPhase::Start},
        {"sideways only, short", {0.05F, 0.0F}, {549, 400}, DragPhase::None},
        {"both, level", {0.05F, 0.05F}, {600, 250}, DragPhase::None},
        {"both, straight up", {0.05F, 0.05F}, {500, 400}, DragPhase::None},
        {"both, diagonal", {0.05F, 0.05F}, {450, 225}, DragPhase::Start},
        {"vertical only", {0.0F, 0.05F}, {500, 276}, DragPhase::Start},
    };
    // Where both axes count, 100 pixels sideways with no rise is no drag, but (450, 225) is: 50
    // pixels and 25 pixels, both exactly at their limits and both in the negative direction. With
    // the horizontal left out, a rise of 26 pixels is enough alone.
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.name);
        Engine::InputState input;
        input.SetScreen({1000, 500}, 96.0F);
        RecordingHandler handler;
        // The empty function means that there is no focus to ask about; the controls have to work
        // without one.
        TouchMenuControls controls(&handler, test.threshold, input, {});
        input.BeginFrame();
        input.TouchDown(1, {500, 250});
        controls.Update();
        input.BeginFrame();
        input.TouchMove(1, test.to);
        controls.Update();
        // Two updates must give two calls. The assertion also stops the test before the last call
        // is read from a list that might be empty.
        ASSERT_EQ(handler.calls.size(), 2U);
        EXPECT_EQ(handler.calls.back().phase, test.expected);
    }
}

// The second finger lands 400 pixels away from the first. Were it tracked, or the distance
// measured to it, a drag would start without the first finger moving.
TEST_F(TouchMenuControlsTest, ASecondFingerDoesNotChangeTheTrackedPointWhileTheFirstStaysDown)
{
    Frame([](Engine::InputState& state) { state.TouchDown(1, {500, 250}); });
    EXPECT_EQ(Frame(
                  [](Engine::InputState& state) {
                      state.TouchDown(2, {900, 100});
                  }),
              DragPhase::None)
        << "the second finger is far away, but the first has not moved";
    ASSERT_EQ(Frame([](Engine::InputState& state) { state.TouchMove(1, {560, 250}); }), DragPhase::Start);
    // The second finger moves while the first rests at (560, 250), so the drag goes on and still
    // reports the first finger's point.
    EXPECT_EQ(Frame([](Engine::InputState& state) { state.TouchMove(2, {100, 100}); }), DragPhase::Progress);
    EXPECT_EQ(handler.calls.back().coords, (Engine::Vector2{560, 250}));
}

// One finger is cancelled and another touches down within the same frame. The drag goes on as
// Progress at the new finger's point, with no None in between and no new threshold to pass.
TEST_F(TouchMenuControlsTest, ACancelledTouchEndsTheDragAndTheNextFingerTakesOver)
{
    Frame([](Engine::InputState& state) { state.TouchDown(1, {500, 250}); });
    ASSERT_EQ(Frame([](Engine::InputState& state) { state.TouchMove(1, {600, 250}); }), DragPhase::Start);
    EXPECT_EQ(Frame(
                  [](Engine::InputState& state)
                  {
                      // The last argument marks the touch as cancelled rather than lifted.
                      state.TouchUp(1, {600, 250}, true);
                      state.TouchDown(2, {100, 100});
                  }),
              DragPhase::Progress)
        << "the second finger is down while the first is cancelled";
    EXPECT_EQ(handler.calls.back().coords, (Engine::Vector2{100, 100}));
}

// Taking the focus ends a running drag although the finger is still moving, and giving it back
// does not resume that drag.
TEST_F(TouchMenuControlsTest, AButtonHoldingTheFocusStopsTheDrag)
{
    Frame([](Engine::InputState& state) { state.TouchDown(1, {500, 250}); });
    ASSERT_EQ(Frame([](Engine::InputState& state) { state.TouchMove(1, {600, 250}); }), DragPhase::Start);
    focused = true;
    // The finger is 200 pixels from its touch-down point, so only the focus can be the reason for
    // None.
    EXPECT_EQ(Frame([](Engine::InputState& state) { state.TouchMove(1, {700, 250}); }), DragPhase::None);
    EXPECT_EQ(controls.CurrentDragState(), MenuDragControlsBase::DragState::None);
    focused = false;
    // The finger is still down: it must move past the threshold again from where it is.
    EXPECT_EQ(Frame([](Engine::InputState& state) { state.TouchMove(1, {705, 250}); }), DragPhase::None);
    // At least 25 pixels past the point where tracking began again, so a new drag starts. Measured
    // from the first touch at 500, the frame before at 705 would already have been one.
    EXPECT_EQ(Frame([](Engine::InputState& state) { state.TouchMove(1, {730, 250}); }), DragPhase::Start);
}

TEST(TouchMenuControls, AMissingHandlerIsRefused)
{
    Engine::InputState input;
    try
    {
        TouchMenuControls controls(nullptr, {0.02F, 0.02F}, input, {});
        // Reached only if the constructor accepted the null handler; a different exception type
        // would pass the catch below and fail the test as well.
        FAIL() << "created";
    }
    catch (const Library::Utils::ArgumentNullException& failure)
    {
        // Compared letter for letter with the parameter name that the exception carries, so the
        // two spellings have to change together.
        EXPECT_EQ(failure.ParamName(), "controlHander");
    }
}

} // namespace
} // namespace Korvale::Tavrine::Menu::Controls
