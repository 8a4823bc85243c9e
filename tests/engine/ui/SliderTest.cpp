/*
 * Drives a slider with simulated touches and checks its value, its fill and knob, and its two
 * listeners, one told of changes and the other of the value on release. A touch enters through the
 * engine's input; the next frame calls the fixture back, which updates the event system, and that
 * passes the touch to the slider. A press, move or lift therefore takes effect only once its frame
 * has run. Values set by code take another way, on which the listeners stay silent.
 */
#include "engine/ui/Slider.h"

#include "engine/scene/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiEventSystem.h"
#include "support/HeadlessEngine.h"

#include <array>
#include <gtest/gtest.h>
#include <limits>
#include <stdexcept>
#include <vector>

namespace Korvale::Engine
{
namespace
{

// A slider 400 x 40 in the middle of a 1280 x 720 screen, so its track runs from x 440 to x 840,
// with a fill over the track and a knob 40 x 40, routed by an event system that the scene's
// controller updates every frame.
class SliderTest : public ::testing::Test, public IFrameUpdater
{
protected:
    // The track is 400 pixels long, so a touch at x stands for (x - 440) / 400 of the range: 640
    // is the middle and 740 three quarters.
    static constexpr float LEFT_END = 440.0F;
    static constexpr float RIGHT_END = 840.0F;
    static constexpr float ROW = 360.0F;

    SliderTest()
        : scene(engine.OpenScene("Sliders", [](Scene&) {}))
    {
        SceneObject& canvasObject = scene.CreateObject("Canvas");
        canvasObject.AddComponent<Canvas>();
        auto& track = canvasObject.CreateChild("Slider").AddComponent<Image>();
        track.SetCenteredRect({0, 0}, {400, 40});
        fill = &track.Owner().CreateChild("Fill").AddComponent<Image>();
        fill->SetStretched();
        // The fill lies over the track, so it is kept from catching touches meant for what is
        // beneath it.
        fill->SetRaycastTarget(false);
        knob = &track.Owner().CreateChild("Knob").AddComponent<Image>();
        // Only the size is set here: the slider places the knob by moving its anchors, which the
        // tests read back as a fraction of the track.
        knob->SetSizeDelta({40, 40});
        slider = &track.Owner().AddComponent<Slider>();
        slider->SetRange(0, 100, 1);
        slider->SetFillImage(fill);
        slider->SetKnob(knob);
        slider->SetValueChangedListener([this](float value) { changes.push_back(value); });
        slider->SetValueCommittedListener([this](float value) { commits.push_back(value); });
        events = &scene.CreateObject("Events").AddComponent<UiEventSystem>();
        // Without this the frames run by the touch helpers would not reach the event system.
        scene.SetFrameUpdater(this);
    }

    void PerformFrameUpdate() override { events->PerformUpdate(); }

    // The touch helpers share the id 1, so their calls make up a single finger, and running a
    // frame in each keeps its steps from merging.
    void Press(float x)
    {
        engine.Input().BeginTouch(1, {x, ROW});
        engine.RunFrame();
    }
    void MoveTo(float x, float y = ROW)
    {
        engine.Input().MoveTouch(1, {x, y});
        engine.RunFrame();
    }
    void Lift(float x)
    {
        engine.Input().EndTouch(1, {x, ROW});
        engine.RunFrame();
    }

    Testing::HeadlessEngine engine;
    Scene& scene;
    Image* fill = nullptr;
    Image* knob = nullptr;
    Slider* slider = nullptr;
    UiEventSystem* events = nullptr;
    std::vector<float> changes;
    std::vector<float> commits;
};

struct DragCase
{
    const char* name;
    float min;
    float max;
    float step;
    // The finger goes down at `pressX` (the knob starts at the lowest value, at the left end), then
    // moves to each of `path` and is lifted at the last of them.
    float pressX;
    std::vector<float> path;
    float expected;
};

TEST_F(SliderTest, TheValueFollowsTheFingerClampedAtTheEndsAndInSteps)
{
    // The touch is turned into a value and then rounded. At 541 it is 25.25, so 25; with steps of
    // 5, 551 gives 27.75 and goes to 30, while 548 gives 27 and goes to 25. With steps of 30 the
    // top counts as a stop too: 96 is nearer to 100 than to 90, but 94.5 is not.
    const std::vector<DragCase> cases = {
        {"a tap in the middle jumps there", 0, 100, 1, 640, {}, 50},
        {"a tap at a quarter, rounded to the step", 0, 100, 1, 541, {}, 25},
        {"a tap on the right end", 0, 100, 1, RIGHT_END, {}, 100},
        {"a drag along the track", 0, 100, 1, 640, {700, 740}, 75},
        {"a drag past the right end stops at the highest value", 0, 100, 1, 640, {900, 1270}, 100},
        {"a drag past the left end stops at the lowest value", 0, 100, 1, 740, {500, 10}, 0},
        {"steps of 5 round to the nearest", 0, 100, 5, 551, {}, 30},
        {"steps of 5 round down below the half", 0, 100, 5, 548, {}, 25},
        {"a range of no whole steps reaches its top", 0, 100, 30, 824, {}, 100},
        {"below the top's half step it keeps the last step", 0, 100, 30, 818, {}, 90},
        {"no step moves freely", -1, 1, 0, 740, {}, 0.5F},
        {"a range away from 0", 20, 60, 4, 640, {}, 40},
    };
    for (const DragCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        slider->SetRange(c.min, c.max, c.step);
        // This returns the knob to the left end, clear of the press points, so a press jumps
        // instead of taking hold of the knob. The records are cleared after it to start the case
        // empty.
        slider->SetValue(c.min);
        changes.clear();
        commits.clear();
        Press(c.pressX);
        float liftX = c.pressX;
        for (float x : c.path)
        {
            MoveTo(x);
            liftX = x;
        }
        Lift(liftX);
        EXPECT_FLOAT_EQ(slider->Value(), c.expected);
        ASSERT_EQ(commits.size(), 1U) << "one commit, on release";
        EXPECT_FLOAT_EQ(commits[0], c.expected);
        ASSERT_FALSE(changes.empty());
        EXPECT_FLOAT_EQ(changes.back(), c.expected);
        // Fill and knob show the same fraction of the range, not the value: 40 in 20 to 60 is 0.5.
        EXPECT_FLOAT_EQ(fill->FillAmount(), (c.expected - c.min) / (c.max - c.min));
        EXPECT_FLOAT_EQ(knob->AnchorMin().x, (c.expected - c.min) / (c.max - c.min));
        EXPECT_FALSE(slider->IsHeld());
    }
}

TEST_F(SliderTest, ADragHeardAsItGoesIsCommittedOnceOnRelease)
{
    Press(540);
    MoveTo(560);
    MoveTo(560);
    MoveTo(600, 100);
    // 540, 560 and 600 are 100, 120 and 160 pixels along the track, hence 25, 30 and 40.
    EXPECT_EQ(changes, (std::vector<float>{25, 30, 40}))
        << "each new value once, none for a still finger, and off the track's row too";
    EXPECT_TRUE(commits.empty()) << "nothing is committed while the finger is down";
    EXPECT_TRUE(events->WidgetHoldsFocus());
    Lift(600);
    EXPECT_EQ(commits, std::vector<float>{40});
    // The focus is expected to be free only after one more frame, not in the frame of the lift.
    engine.RunFrame();
    EXPECT_FALSE(events->WidgetHoldsFocus());
}

TEST_F(SliderTest, TakingHoldOfTheKnobKeepsItWhereTheFingerTookIt)
{
    slider->SetValue(50);
    // At 50 the knob is centred on 640 and spans 620 to 660, so this press takes it 10 pixels
    // right of its centre. That offset is kept: moving to 750 puts the centre at 740, which is 75.
    Press(650);
    EXPECT_FLOAT_EQ(slider->Value(), 50) << "the knob does not jump under the finger";
    EXPECT_TRUE(changes.empty());
    MoveTo(750);
    EXPECT_FLOAT_EQ(slider->Value(), 75);
    Lift(750);
    EXPECT_EQ(commits, std::vector<float>{75});

    changes.clear();
    commits.clear();
    // The knob now stands at 740 and reaches 760, so the press is on it once more.
    Press(755);
    Lift(755);
    EXPECT_TRUE(changes.empty()) << "a tap on the knob leaves the value";
    EXPECT_EQ(commits, std::vector<float>{75}) << "and still commits it";
}

TEST_F(SliderTest, ACancelledOrLostTouchPutsBackTheValueItFound)
{
    slider->SetValue(20);
    // The value 20 puts the knob at 520, so this press misses it and jumps to 75 before the cancel
    // takes it back.
    Press(740);
    engine.Input().CancelTouch(1, {740, ROW});
    engine.RunFrame();
    EXPECT_FLOAT_EQ(slider->Value(), 20);
    EXPECT_EQ(changes, (std::vector<float>{75, 20})) << "the listeners follow it back";
    EXPECT_TRUE(commits.empty());

    changes.clear();
    Press(740);
    // The knob's parent is the track object that carries the slider, so the slider is hidden under
    // a finger that is still down.
    knob->Owner().Parent()->SetActive(false);
    engine.RunFrame();
    EXPECT_FALSE(slider->IsHeld());
    EXPECT_FLOAT_EQ(slider->Value(), 20);
    knob->Owner().Parent()->SetActive(true);
    Lift(740);
    EXPECT_TRUE(commits.empty()) << "a slider hidden while dragged lets its touch go";

    Press(740);
    slider->SetInteractable(false);
    // The focus must go as soon as interaction is switched off; no frame runs in between.
    EXPECT_FALSE(events->WidgetHoldsFocus());
    MoveTo(800);
    Lift(800);
    EXPECT_FLOAT_EQ(slider->Value(), 20);
    EXPECT_TRUE(commits.empty());
    Press(800);
    Lift(800);
    EXPECT_FLOAT_EQ(slider->Value(), 20) << "a slider that is not interactable takes no touches";
}

TEST_F(SliderTest, ADestroyedSliderDropsItsTouch)
{
    Press(740);
    ASSERT_TRUE(events->WidgetHoldsFocus());
    // The finger is still down when the slider's object goes, so the later lift must find nothing
    // to commit to.
    knob->Owner().Parent()->Destroy();
    engine.RunFrame();
    Lift(740);
    engine.RunFrame();
    EXPECT_FALSE(events->WidgetHoldsFocus());
    EXPECT_TRUE(commits.empty());
}

TEST_F(SliderTest, ValuesSetByTheCodeAreClampedAndSteppedWithoutTellingTheListeners)
{
    slider->SetRange(0, 100, 5);
    slider->SetValue(-3);
    EXPECT_FLOAT_EQ(slider->Value(), 0);
    // 43 goes to the nearest multiple of 5.
    slider->SetValue(43);
    EXPECT_FLOAT_EQ(slider->Value(), 45);
    slider->SetValue(170);
    EXPECT_FLOAT_EQ(slider->Value(), 100);
    EXPECT_FLOAT_EQ(knob->AnchorMin().x, 1.0F);
    slider->SetRange(0, 50, 1);
    EXPECT_FLOAT_EQ(slider->Value(), 50) << "a narrower range brings the value in";
    EXPECT_TRUE(changes.empty());
    EXPECT_TRUE(commits.empty());
}

TEST_F(SliderTest, ARangeWithoutRoomOrWithABadStepIsRefused)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // In order: no room, reversed ends, a negative step, a step longer than the range, and
    // not-a-number in each position. The last need cases of their own because comparisons with NaN
    // are false, so a plain check of the order would let them pass.
    const std::vector<std::array<float, 3>> bad = {
        {1, 1, 0}, {2, 1, 0}, {0, 1, -0.5F}, {0, 1, 2}, {nan, 1, 0}, {0, nan, 0}, {0, 1, nan},
    };
    for (const auto& range : bad)
    {
        EXPECT_THROW(slider->SetRange(range[0], range[1], range[2]), std::invalid_argument)
            << range[0] << " … " << range[1] << " by " << range[2];
    }
    // All three numbers have to be checked before any is stored.
    EXPECT_FLOAT_EQ(slider->MaxValue(), 100) << "a refused range leaves the one before";
}

} // namespace
} // namespace Korvale::Engine
