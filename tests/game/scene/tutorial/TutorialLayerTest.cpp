/*
 * Drives the tutorial's pointing hand, its picture and its line of text frame by frame and checks
 * the states they pass through. The hand tests step the controller themselves with a fixed frame
 * and separate unscaled and game times, so a break is simulated by passing no game time. The ring
 * is handed to the hand on initialization, and the tests read it to see when it spreads or loops.
 * The text tests build the layer through its builder, ask for one line a frame, and look at the
 * state once right after the requests and once after the fades are over.
 */
#include "engine/render/Texture.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/scene/tutorial/TutorialController.h"
#include "game/scene/tutorial/TutorialHandController.h"
#include "game/scene/tutorial/TutorialHandImage.h"
#include "game/scene/tutorial/TutorialHandTouchCircleController.h"
#include "game/scene/tutorial/TutorialLayerBuilder.h"
#include "tests/game/scene/ui/HudTestKit.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace Korvale::Tavrine::Game::Scene::Tutorial
{
namespace
{

using State = TutorialHandController::State;

constexpr float FRAME = 1.0F / 60.0F;

// A hand with its ring, as the layer builds them, on a scene of its own.
struct Hand
{
    // The initialisers lean on the order of the members below: the scene comes first, then the
    // objects and images made in it, then the two controllers that take pointers to those images.
    explicit Hand(float maxTouchingDownDuration = 0.6F)
        : object(scene.CreateObject("Hand"))
        , image(object.AddComponent<Engine::Image>())
        , ringImage(scene.CreateObject("Ring").AddComponent<Engine::Image>())
        , circle(ringImage.Owner().AddComponent<TutorialHandTouchCircleController>(
              TutorialHandTouchCircleController::Settings{0.2F, 1.4F}, &ringImage))
        , hand(object.AddComponent<TutorialHandController>(Settings(maxTouchingDownDuration), &image))
    {
        // The ring is passed in here, after both controllers exist, because it is not part of the
        // hand's constructor arguments.
        hand.Initialize(&circle);
    }

    static TutorialHandController::Settings Settings(float maxTouchingDownDuration)
    {
        // Fields not set here keep their defaults. The 30 degrees are what the tap test expects as
        // the hand's angle when the touch is released.
        TutorialHandController::Settings settings;
        settings.maxTouchingDownDuration = maxTouchingDownDuration;
        settings.touchRotationAngleDeg = 30.0F;
        return settings;
    }

    // Frames of unscaled time (and of game time at `timeScale`) until the hand is in `state`, at
    // most `seconds`; the states it went through, each once.
    std::vector<State> RunUntil(State state, float seconds, float timeScale = 1.0F)
    {
        // The list opens with the state the hand is in before the first frame, so a run that is
        // already there returns that one entry.
        std::vector<State> seen{hand.GetState()};
        // Running out of time is not reported here. A caller that depends on the state has to
        // check it, or compare the returned list.
        for (float passed = 0.0F; passed < seconds && hand.GetState() != state; passed += FRAME)
        {
            // The first argument is unscaled time, the second game time. With a `timeScale` of 0
            // the hand still gets its frames but its game clock stands still.
            hand.PerformUpdate(FRAME, FRAME * timeScale);
            // The peak is kept over all runs of this hand and is not reset between them.
            maxAlpha = std::max(maxAlpha, hand.Alpha());
            if (hand.GetState() != seen.back())
            {
                seen.push_back(hand.GetState());
            }
        }
        return seen;
    }

    // Declared first, so it is destroyed last and the references below stay valid for as long as
    // the struct lives.
    UI::Testing::HudScene scene;
    Engine::SceneObject& object;
    Engine::Image& image;
    Engine::Image& ringImage;
    TutorialHandTouchCircleController& circle;
    TutorialHandController& hand;
    float maxAlpha = 0.0F;
};

// Asked for 1 s, the hand takes 0.9 s to come down. Asked for 3 s, it is held to its longest touch
// of 2 s, and asked for 0 s it still gets 0.001 s. The release lasts as long as the way down
// unless its own maximum is shorter, as with 0.25 s in the last case.
TEST(TutorialHandTest, TouchesDownALittleBeforeTheMomentAskedForAndNeverSlowerThanItsLongestTouch)
{
    struct Case
    {
        float timeToTouchDown;
        float maxTouchingDownDuration;
        float maxReleaseDuration;
        float touchingDown;
        float release;
    };
    for (const Case& c : {Case{1.0F, 2.0F, 10.0F, 0.9F, 0.9F}, Case{3.0F, 2.0F, 10.0F, 2.0F, 2.0F},
                          Case{0.0F, 2.0F, 10.0F, 0.001F, 0.001F}, Case{1.0F, 2.0F, 0.25F, 0.9F, 0.25F}})
    {
        // A new hand for each case, since one that is still touching refuses to start again.
        Hand hand(c.maxTouchingDownDuration);
        ASSERT_TRUE(hand.hand.StartShortTouch(c.timeToTouchDown, c.maxReleaseDuration, true));
        EXPECT_NEAR(hand.hand.Touch().touchingDownDuration, c.touchingDown, 1e-5F) << c.timeToTouchDown;
        EXPECT_NEAR(hand.hand.Touch().releaseDuration, c.release, 1e-5F) << c.timeToTouchDown;
    }
}

TEST(TutorialHandTest, ATapFadesInTurnsDownSpreadsItsRingOnceAndFadesOut)
{
    Hand hand;
    EXPECT_EQ(hand.hand.Alpha(), 0.0F);
    ASSERT_TRUE(hand.hand.StartShortTouch(0.5F, 10.0F, true));
    // Refused while the first touch is under way; the same call succeeds at the end, once the hand
    // is idle.
    EXPECT_FALSE(hand.hand.StartShortTouch(0.5F, 10.0F, true));

    // TouchingDown is listed first because starting the touch changes the state at once, before a
    // frame has run.
    EXPECT_EQ(hand.RunUntil(State::TouchRelease, 2.0F),
              (std::vector<State>{State::TouchingDown, State::TouchRelease}));
    EXPECT_NEAR(hand.maxAlpha, 1.0F, 1e-3F);
    EXPECT_NEAR(hand.hand.Angle(), 30.0F, 1e-3F);
    // The ring is already spreading when the release begins. For a short touch it does not loop,
    // so it is finished by the time the hand is idle.
    EXPECT_TRUE(hand.circle.InProgress());
    EXPECT_FALSE(hand.circle.IsLooping());

    EXPECT_EQ(hand.RunUntil(State::Idle, 2.0F), (std::vector<State>{State::TouchRelease, State::Idle}));
    EXPECT_EQ(hand.hand.Alpha(), 0.0F);
    EXPECT_NEAR(hand.hand.Angle(), 0.0F, 1e-3F);
    EXPECT_FALSE(hand.circle.InProgress());
    EXPECT_TRUE(hand.hand.StartShortTouch(0.5F, 10.0F, true));
}

TEST(TutorialHandTest, AHandThatStaysAfterItsTouchGoesAtOnceWhenToldToHideOnceIdle)
{
    Hand hand;
    ASSERT_TRUE(hand.hand.StartShortTouch(0.3F, 10.0F, false));
    hand.RunUntil(State::Idle, 3.0F);
    // The run above may also have ended on its time limit, so the state is made sure of before the
    // opacity is judged.
    ASSERT_EQ(hand.hand.GetState(), State::Idle);
    EXPECT_NEAR(hand.hand.Alpha(), 1.0F, 1e-3F);
    // No frame runs between this call and the check, so an idle hand has to vanish within the call
    // itself.
    hand.hand.HideOnIdle();
    EXPECT_EQ(hand.hand.Alpha(), 0.0F);

    // Told while busy, it goes when the touch is over.
    ASSERT_TRUE(hand.hand.StartShortTouch(0.3F, 10.0F, false));
    // Here the hand is touching, so the request has to be remembered until the touch ends.
    hand.hand.HideOnIdle();
    hand.RunUntil(State::Idle, 3.0F);
    EXPECT_EQ(hand.hand.Alpha(), 0.0F);
}

TEST(TutorialHandTest, AHoldOnGameTimeWaitsOutABreakWithItsRingLoopingThenLifts)
{
    Hand hand;
    ASSERT_TRUE(hand.hand.StartLongTouch(0.3F, 10.0F, 1.0F, true, true));
    hand.RunUntil(State::Down, 2.0F);
    ASSERT_EQ(hand.hand.GetState(), State::Down);

    // Five seconds of a break: no game time passes.
    hand.RunUntil(State::TouchRelease, 5.0F, 0.0F);
    // The hand got five seconds of unscaled time and no game time. A hold counted on unscaled time
    // would have lifted by now.
    EXPECT_EQ(hand.hand.GetState(), State::Down);
    EXPECT_TRUE(hand.circle.InProgress());
    EXPECT_TRUE(hand.circle.IsLooping());

    EXPECT_EQ(hand.RunUntil(State::Idle, 3.0F),
              (std::vector<State>{State::Down, State::TouchRelease, State::Idle}));
    EXPECT_EQ(hand.hand.Alpha(), 0.0F);
    EXPECT_FALSE(hand.circle.InProgress());
}

TEST(TutorialHandTest, TheHandsPictureIsAHandWithItsFingertipAtTheTopOfTheStretchedFinger)
{
    const auto picture = TutorialHandImage::Create(128);
    const auto alphaAt = [&picture](float x, float y)
    {
        // Turns a fraction of the picture into a pixel of its 128 x 128, with y growing towards
        // the fingertip: 0.57 x 127 = 72.39 gives column 72, and 0.30 x 127 = 38.1 gives row 38.
        return picture->GetPixel(static_cast<int>(x * 127.0F), static_cast<int>(y * 127.0F)).a;
    };
    // Inside the palm and the finger, not beside the finger nor above the fingertip.
    EXPECT_GT(alphaAt(0.57F, 0.30F), 0.9F);
    EXPECT_GT(alphaAt(TutorialHandImage::FINGERTIP.x, 0.85F), 0.9F);
    EXPECT_EQ(alphaAt(0.2F, 0.85F), 0.0F);
    EXPECT_EQ(alphaAt(TutorialHandImage::FINGERTIP.x, 0.995F), 0.0F);
    // A distance near zero puts the fingertip on the outline of the hand, neither deep inside it
    // nor off it.
    EXPECT_NEAR(TutorialHandImage::Distance(TutorialHandImage::FINGERTIP), 0.0F, 0.02F);
}

// The tutorial's layer outside the tutorial level: no hands, only its line of text.
struct Layer
{
    Layer()
    {
        TutorialLayerBuilder::Settings settings;
        // Both fades last 0.2 s, so the few frames of the requests fall inside the first fade and
        // one second is enough for a fade-out followed by a fade-in.
        settings.tutorial.textAppearanceDuration = 0.2F;
        settings.tutorial.textDisappearanceDuration = 0.2F;
        // An opacity other than 1 lets the test tell the label's own opacity from a plain full
        // one.
        settings.textColor = {1, 1, 1, 0.8F};
        TutorialLayerBuilder::Parts parts;
        parts.font = scene.font;
        controller = &TutorialLayerBuilder::Build(scene.CreateObject("Tutorial"), settings, parts);
        controller->Initialize({}, std::make_shared<Engine::Material>("UI", "Unlit"), false);
        controller->Show();
        label = controller->Owner().GetComponentInChildren<Engine::Text>();
    }

    void Run(float seconds)
    {
        for (float passed = 0.0F; passed < seconds; passed += FRAME)
        {
            // PerformUpdate takes no time of its own, so the scene's frame goes first to move time
            // on.
            scene.RunFrame();
            EXPECT_FALSE(controller->PerformUpdate());
        }
    }

    UI::Testing::HudScene scene;
    TutorialController* controller = nullptr;
    Engine::Text* label = nullptr;
};

TEST(TutorialTextTest, OneLineAtATimeTheLastAskedForWins)
{
    using TextState = TutorialController::TextState;
    struct Case
    {
        const char* name;
        // Lines asked for, one a frame.
        std::vector<std::string> lines;
        // Checked right after the last request, while the fade it caused is still running.
        TextState stateAfterRequests;
        const char* queued;
        const char* shownAtTheEnd;
    };
    const std::vector<Case> cases{
        {"one line fades in", {"first"}, TextState::FadeIn, "", "first"},
        {"a second line during the fade-in waits for the fade-out",
         {"first", "second"},
         TextState::FadeOut,
         "second",
         "second"},
        {"a line during the fade-out replaces the one waiting",
         {"first", "second", "third"},
         TextState::FadeOut,
         "third",
         "third"},
        {"a blank line during the fade-out drops the one waiting",
         {"first", "second", " "},
         TextState::FadeOut,
         "",
         ""},
        {"a blank line fades the shown one out", {"first", ""}, TextState::FadeOut, "", ""},
    };
    for (const Case& c : cases)
    {
        Layer layer;
        for (const std::string& line : c.lines)
        {
            layer.controller->ShowText(line);
            // One frame exactly: the loop runs at 0 and stops when the passed time equals FRAME.
            // Three requests thus take 0.05 s, well within the 0.2 s fade-in.
            layer.Run(FRAME);
        }
        EXPECT_EQ(layer.controller->GetTextState(), c.stateAfterRequests) << c.name;
        EXPECT_EQ(layer.controller->QueuedText(), c.queued) << c.name;
        layer.Run(1.0F);
        EXPECT_EQ(layer.label->GetText(), c.shownAtTheEnd) << c.name;
        // An empty expected line stands for a label that has faded out, which leaves the
        // controller idle.
        const bool shown = *c.shownAtTheEnd != '\0';
        EXPECT_EQ(layer.controller->GetTextState(), shown ? TextState::Shown : TextState::Idle) << c.name;
        // Shown, the line has the label's own opacity; gone, none.
        EXPECT_NEAR(layer.label->GetColor().a, shown ? 0.8F : 0.0F, 1e-4F) << c.name;
    }
}

} // namespace
} // namespace Korvale::Tavrine::Game::Scene::Tutorial
