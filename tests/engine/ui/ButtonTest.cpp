/*
 * Feeds touches into a headless engine and checks what a button makes of them. Input is queued
 * first and takes effect in RunFrame, where the scene calls the fixture's PerformFrameUpdate and
 * that updates the event system. The event system finds the widget under a touch and holds it as
 * the focus, while the button changes state, tints its image and calls its click listener.
 */
#include "engine/ui/Button.h"

#include "engine/scene/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiEventSystem.h"
#include "support/HeadlessEngine.h"

#include <gtest/gtest.h>

namespace Korvale::Engine
{
namespace
{

// A button 200 x 100 in the middle of a 1280 x 720 screen, routed by an event system that the
// scene's controller updates every frame.
class ButtonTest : public ::testing::Test, public IFrameUpdater
{
protected:
    // The centred button covers x from 540 to 740 and y from 310 to 410, so this point is its
    // middle and the other lies well off it.
    static constexpr Vector2 INSIDE{640, 360};
    static constexpr Vector2 OUTSIDE{100, 100};

    ButtonTest()
        : scene(engine.OpenScene("Buttons", [](Scene&) {}))
    {
        SceneObject& canvasObject = scene.CreateObject("Canvas");
        canvasObject.AddComponent<Canvas>();
        image = &canvasObject.CreateChild("Button").AddComponent<Image>();
        image->SetCenteredRect({0, 0}, {200, 100});
        button = &image->Owner().AddComponent<Button>();
        button->SetTargetGraphic(image);
        button->AddClickListener([this] { ++clicks; });
        events = &scene.CreateObject("Events").AddComponent<UiEventSystem>();
        // Without this the event system would not be updated and touches would never reach the
        // button.
        scene.SetFrameUpdater(this);
    }

    void PerformFrameUpdate() override { events->PerformUpdate(); }

    // Declared before the scene reference, which the constructor initialises from this engine.
    Testing::HeadlessEngine engine;
    Scene& scene;
    Image* image = nullptr;
    Button* button = nullptr;
    UiEventSystem* events = nullptr;
    int clicks = 0;
};

TEST_F(ButtonTest, ClicksWhenTheTouchIsLiftedOnIt)
{
    engine.Input().BeginTouch(1, INSIDE);
    engine.RunFrame();
    EXPECT_EQ(button->State(), ButtonState::Pressed);
    EXPECT_EQ(image->Tint(), button->Colors().pressed);
    EXPECT_TRUE(events->WidgetHoldsFocus());
    EXPECT_EQ(clicks, 0) << "a press alone does not click";

    engine.Input().EndTouch(1, INSIDE);
    engine.RunFrame();
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(button->State(), ButtonState::Normal);
    EXPECT_TRUE(events->WidgetHoldsFocus()) << "the frame of the release still belongs to the button";

    // Focus outlasts the lifted touch by the rest of that frame and is gone after the next one.
    engine.RunFrame();
    EXPECT_FALSE(events->WidgetHoldsFocus());
}

TEST_F(ButtonTest, ATouchLiftedElsewhereDoesNotClickAndComingBackPressesAgain)
{
    engine.Input().BeginTouch(1, INSIDE);
    engine.RunFrame();
    engine.Input().MoveTouch(1, OUTSIDE);
    engine.RunFrame();
    EXPECT_EQ(button->State(), ButtonState::Normal);
    // Sliding off releases the look of the button but not the touch, which is why sliding back can
    // press it again.
    EXPECT_TRUE(events->WidgetHoldsFocus());
    engine.Input().MoveTouch(1, INSIDE);
    engine.RunFrame();
    EXPECT_EQ(button->State(), ButtonState::Pressed);
    // The move and the lift arrive in the same frame; the touch ends outside, so the earlier press
    // must not count as a click.
    engine.Input().MoveTouch(1, OUTSIDE);
    engine.Input().EndTouch(1, OUTSIDE);
    engine.RunFrames(2);
    EXPECT_EQ(clicks, 0);

    engine.Input().BeginTouch(2, INSIDE);
    engine.Input().CancelTouch(2, INSIDE);
    engine.RunFrames(2);
    EXPECT_EQ(clicks, 0) << "a cancelled touch never clicks";
}

TEST_F(ButtonTest, TouchesThatBeginElsewhereOrOnADisabledButtonDoNothing)
{
    engine.Input().BeginTouch(1, OUTSIDE);
    engine.RunFrame();
    EXPECT_FALSE(events->WidgetHoldsFocus());
    // A touch belongs to what it began on, so sliding onto the button and lifting there is no
    // click.
    engine.Input().MoveTouch(1, INSIDE);
    engine.Input().EndTouch(1, INSIDE);
    engine.RunFrames(2);
    EXPECT_EQ(clicks, 0);

    button->SetInteractable(false);
    // State and tint change within the call, without waiting for a frame.
    EXPECT_EQ(button->State(), ButtonState::Disabled);
    EXPECT_EQ(image->Tint(), button->Colors().disabled);
    engine.Input().BeginTouch(2, INSIDE);
    engine.Input().EndTouch(2, INSIDE);
    engine.RunFrames(2);
    EXPECT_EQ(clicks, 0);
    EXPECT_FALSE(events->WidgetHoldsFocus());
}

TEST_F(ButtonTest, DisablingAPressedButtonLetsTheTouchGoWithoutAClick)
{
    engine.Input().BeginTouch(1, INSIDE);
    engine.RunFrame();
    button->SetInteractable(false);
    // The focus is given up at once, so the lift that follows has no button to click.
    EXPECT_FALSE(events->WidgetHoldsFocus());
    engine.Input().EndTouch(1, INSIDE);
    engine.RunFrames(2);
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(button->State(), ButtonState::Disabled);
}

TEST_F(ButtonTest, APanelInFrontShieldsTheButtonUnlessItLetsTouchesThrough)
{
    // The panel is made after the button under the same parent, which puts it in front, and it is
    // stretched to cover the button.
    auto& panel = image->Owner().Parent()->CreateChild("Panel").AddComponent<Image>();
    panel.SetStretched();
    engine.Input().BeginTouch(1, INSIDE);
    engine.Input().EndTouch(1, INSIDE);
    engine.RunFrames(2);
    EXPECT_EQ(clicks, 0);

    panel.SetRaycastTarget(false);
    engine.Input().BeginTouch(2, INSIDE);
    engine.Input().EndTouch(2, INSIDE);
    engine.RunFrames(2);
    EXPECT_EQ(clicks, 1);
}

TEST_F(ButtonTest, AHiddenOrDestroyedButtonDropsItsTouch)
{
    engine.Input().BeginTouch(1, INSIDE);
    engine.RunFrame();
    image->Owner().SetActive(false);
    // Unlike disabling, hiding is followed here by a frame before the focus and the state are
    // checked.
    engine.RunFrame();
    EXPECT_FALSE(events->WidgetHoldsFocus());
    EXPECT_EQ(button->State(), ButtonState::Normal);

    image->Owner().SetActive(true);
    engine.Input().BeginTouch(2, INSIDE);
    engine.RunFrame();
    ASSERT_TRUE(events->WidgetHoldsFocus());
    image->Owner().Destroy();
    // This frame removes the destroyed object, so from here on the test reads only the event
    // system and its own counter, not the button or the image.
    engine.RunFrame();
    engine.Input().EndTouch(2, INSIDE);
    engine.RunFrames(2);
    EXPECT_FALSE(events->WidgetHoldsFocus());
    EXPECT_EQ(clicks, 0);
}

} // namespace
} // namespace Korvale::Engine
