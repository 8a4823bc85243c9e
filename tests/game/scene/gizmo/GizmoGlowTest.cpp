// The gizmos and their glows followed frame by frame: the glow's rise with its gizmo, its dimming when
// the gizmo is disabled and its fade back when it is enabled again (also when a failure interrupts
// that fade), the quarter pulse of a disabled gizmo, and the glows that fade out and in when a
// section without a glow or with one begins.

#include "game/level/ActivePartDescription.h"
#include "game/level/LevelProgressDescription.h"
#include "game/scene/game/GameController.h"
#include "game/scene/pulse/StaffPulseProvider.h"
#include "support/HeadlessEngine.h"
#include "tests/game/scene/gizmo/GizmoTestKit.h"

#include <gtest/gtest.h>
#include <vector>

namespace Korvale::Tavrine::Game::Scene::Gizmo
{
namespace
{

using Level::ActivePartDescription;
using Testing::Colors;
using Testing::ExpectColorNear;
using Testing::GameSceneRig;
using Testing::Mix;
using Testing::WrittenColor;
using PartType = ActivePartDescription::PartType;

// The engine's fixed frame step as a float. The tests add it up frame by frame, so their expected
// times and the frames they run stay in step.
constexpr float FRAME = static_cast<float>(Korvale::Testing::HeadlessEngine::FRAME_TIME);

// Keeps red, green and blue and clears only alpha, so a mix between a colour and its transparent
// form changes nothing but the opacity.
Engine::Color Transparent(Engine::Color color)
{
    return {color.r, color.g, color.b, 0.0F};
}

// Visibility is read from the active flag of the glow's own object, not from its colour. A glow
// faded to alpha 0 therefore still counts as shown until its object is switched off.
bool Shown(const GizmoGlowController& glow)
{
    return glow.Owner().IsActiveSelf();
}

class GizmoGlowTest : public ::testing::Test
{
protected:
    GizmoGlowTest()
        : rig(Testing::GizmoOptions())
    {
        // Stops at the first frame that has a current part, while the left gizmo's rise is still
        // waiting out its delay. The tests below start from that point and dereference Part()
        // without a null check.
        rig.RunUntil([this] { return Part() != nullptr; }, 10.0);
    }

    // Null until the rig has a timeline and that timeline has a current part. It is asked anew on
    // each call, since the current part changes as the song goes on.
    const ActivePartDescription* Part()
    {
        return rig.Timeline() != nullptr ? rig.Timeline()->CurrentPart() : nullptr;
    }
    // Reads the pulse of one side straight from the planet's provider, so the expected colours
    // follow the same pulse as the scene. The reference cast throws std::bad_cast if the planet
    // holds another kind of provider.
    float Pulse(bool left)
    {
        return dynamic_cast<const Pulse::StaffPulseProvider&>(*Testing::PlanetOf(rig).StaffPulseProvider())
            .RelativePulse(left);
    }

    GameSceneRig rig;
};

TEST_F(GizmoGlowTest, TheGlowRisesWithItsGizmoOnlyOnASideWhoseSectionHasAGlow)
{
    GizmoController& gizmo = Testing::GizmoOf(rig, true);
    GizmoGlowController& left = Testing::GlowOf(rig, true);
    GizmoGlowController& right = Testing::GlowOf(rig, false);
    ASSERT_TRUE(gizmo.TransitionScheduled());
    EXPECT_TRUE(left.SectionGlowEnabled());
    EXPECT_FALSE(right.SectionGlowEnabled()) << "a highlighted glow colour of alpha 0.01 is no glow";
    EXPECT_FALSE(Shown(left));
    EXPECT_FALSE(Shown(right));
    // Ends on the first frame of the rise, which has already moved the glow by one step. That is
    // why the elapsed time below starts at FRAME and not at zero.
    ASSERT_TRUE(rig.RunUntil([&] { return !gizmo.TransitionScheduled(); }, 10.0));
    EXPECT_TRUE(Shown(left)) << "shown as its gizmo starts rising";
    EXPECT_FALSE(Shown(right));
    EXPECT_FLOAT_EQ(right.YOffset(), GizmoGlowController::CENTER_Y) << "set at once where there is no glow";
    ExpectColorNear(left.CurrentColor(), Colors(0).left.glow);
    // The left glow climbs linearly from half a gizmo below to its centre over 1.75 s.
    float elapsed = FRAME;
    // The three extra frames show that the glow stays at CENTER_Y once the share is capped at 1.
    // Halfway, at 0.875 s, the share is 0.5 and the expected offset is the midpoint between -0.5
    // and CENTER_Y.
    while (elapsed < GizmoGlowController::CENTER_Y_CHANGE_DURATION + 3 * FRAME)
    {
        const float share = std::min(elapsed / GizmoGlowController::CENTER_Y_CHANGE_DURATION, 1.0F);
        EXPECT_NEAR(left.YOffset(), -0.5F + (GizmoGlowController::CENTER_Y + 0.5F) * share, 1e-4F)
            << elapsed << " s into the rise";
        rig.RunFrame();
        elapsed += FRAME;
    }
}

TEST_F(GizmoGlowTest, ADisabledGizmoAndItsGlowDimAtOnceAndFadeBackOverTheEnablingDurationWhenEnabled)
{
    const float enabling = Testing::GizmoTuning("enablingDuration");
    // More than ten frames of fade make a third of it at least three whole frames, so the rows
    // that stop partway really land inside the fade.
    ASSERT_GT(enabling, 10 * FRAME);
    ASSERT_TRUE(rig.RunUntil([this] { return Part()->type == PartType::Verse; }, 10.0));
    GizmoController& gizmo = Testing::GizmoOf(rig, true);
    GizmoGlowController& glow = Testing::GlowOf(rig, true);
    ASSERT_TRUE(Shown(glow));
    const Testing::SideColors& side = Colors(0).left;
    enum class Action
    {
        None,
        Disable,
        Enable,
    };
    // Each row acts, runs its frames, and then expects the body's colour before the pulse and the
    // glow's colour, both as mixes of their disabled and enabled colours.
    struct Step
    {
        const char* name;
        Action action;
        int frames;
        // 0 stands for the disabled colours and 1 for the full ones. With 0.5, the left body's red
        // lies halfway between 0.3 and 0.8, at 0.55.
        float enabledShare;
    };
    // Only whole frames can be run, so the third is cut down and its share is computed back from
    // the cut number. A fade of 50 frames gives 16 frames and a share of 0.32, not 0.333.
    const int third = static_cast<int>(enabling / FRAME / 3.0F);
    const float thirdShare = static_cast<float>(third) * FRAME / enabling;
    // The rows share one gizmo and build on each other, so their order matters. The last part of
    // the fade runs third + 3 frames because cutting to whole frames loses less than three over
    // the three thirds: with 50 frames, 16 + 16 + 19 makes 51.
    const std::vector<Step> steps = {
        {"disabled: dimmed at once", Action::Disable, 0, 0.0F},
        {"disabled a while: stays dim", Action::None, 12, 0.0F},
        {"disabled again: nothing changes", Action::Disable, 3, 0.0F},
        {"enabled: a third of the fade", Action::Enable, third, thirdShare},
        {"disabled during the fade: dimmed at once", Action::Disable, 0, 0.0F},
        {"the interrupted fade does not resume", Action::None, 2 * third, 0.0F},
        {"enabled again: the fade starts from the dim colours", Action::Enable, third, thirdShare},
        {"enabled again meanwhile: nothing changes", Action::Enable, third, 2.0F * thirdShare},
        {"the fade is complete", Action::None, third + 3, 1.0F},
        {"enabled when enabled: nothing changes", Action::Enable, 10, 1.0F},
    };
    for (const Step& step : steps)
    {
        SCOPED_TRACE(step.name);
        if (step.action == Action::Disable)
        {
            gizmo.DisableGizmo();
        }
        else if (step.action == Action::Enable)
        {
            gizmo.EnableGizmo();
        }
        // A row with 0 frames is checked right after the call, so the dimming has to happen inside
        // DisableGizmo and not in a later frame.
        rig.RunFrames(step.frames);
        // The expected colours are those of section 0. The rows run 6 * third + 28 frames in all,
        // and a section change on the way would make the comparisons meaningless.
        ASSERT_EQ(Part()->characteristic.sectionIndex, 0);
        // A row without an action has no state of its own to compare with, so its share tells it:
        // 0 means the gizmo is still disabled from an earlier row.
        EXPECT_EQ(gizmo.IsDisabled(), step.action == Action::Disable ||
                                          (step.action == Action::None && step.enabledShare == 0.0F));
        const float pulse =
            Pulse(true) * (gizmo.IsDisabled() ? GizmoController::DISABLED_RELATIVE_PULSE_COEF : 1.0F);
        const Engine::Color body = Mix(side.disabled, side.gizmo, step.enabledShare);
        // BodyColor already contains the pulse, so the fade is mixed first and the highlight on
        // top of it. A red of 0.55 with a pulse of 0.5 towards a highlight of 1 gives 0.775.
        ExpectColorNear(gizmo.BodyColor(), Mix(body, side.highlighted, pulse), 1e-3F);
        const Engine::Color glowColor = Mix(side.glowDisabled, side.glow, step.enabledShare);
        ExpectColorNear(glow.CurrentColor(), glowColor, 1e-3F);
        // The glow keeps the two stages apart: CurrentColor is the faded colour alone, while the
        // colour written to the drawable also carries the pulse.
        ExpectColorNear(WrittenColor(glow), Mix(glowColor, side.glowHighlighted, pulse), 1e-3F);
        EXPECT_TRUE(Shown(glow));
    }
}

TEST_F(GizmoGlowTest, AtASectionChangeAGlowThatGoesFadesOutAndHidesAndAGlowThatComesFadesInFromTransparent)
{
    auto& timeline = *rig.Timeline();
    ASSERT_TRUE(rig.RunUntil([&] { return Part()->characteristic.sectionIndex == 1; }, 40.0));
    ASSERT_EQ(Part()->type, PartType::Pre);
    // Both fades take 95 % of the second section's Pre part, so a Pre of 2 s gives 1.9 s and the
    // glows are settled before that part ends.
    const float fade = 0.95F * timeline.GetPartDuration(Level::PartCharacteristic::Pre(1));
    GizmoGlowController& left = Testing::GlowOf(rig, true);
    GizmoGlowController& right = Testing::GlowOf(rig, false);
    EXPECT_FALSE(left.SectionGlowEnabled());
    EXPECT_TRUE(right.SectionGlowEnabled());
    // The glow that goes keeps the colour of the section it came from, though the new section has
    // its own left glow colour. The one that comes uses the new section's colour.
    const Testing::SideColors& going = Colors(0).left;
    const Testing::SideColors& coming = Colors(1).right;
    // The frame of the change has already stepped both fades once.
    float elapsed = FRAME;
    bool sawHighlightWait = false;
    bool sawHighlightSwitch = false;
    while (elapsed < fade + 5 * FRAME)
    {
        SCOPED_TRACE(testing::Message() << elapsed << " s after the change");
        const float share = std::min(elapsed / fade, 1.0F);
        ExpectColorNear(left.CurrentColor(), Mix(going.glow, Transparent(going.glow), share), 1e-3F);
        ExpectColorNear(right.CurrentColor(), Mix(Transparent(coming.glow), coming.glow, share), 1e-3F);
        // The half frame of margin keeps rounding in the summed time from deciding on which frame
        // the glow is expected to be hidden.
        EXPECT_EQ(Shown(left), elapsed < fade - FRAME / 2) << "hidden once faded out";
        EXPECT_TRUE(Shown(right));
        if (Shown(left))
        {
            // While it fades out, the drawn colour is the fading colour itself, with no pulse
            // mixed in.
            ExpectColorNear(WrittenColor(left), left.CurrentColor(), 1e-5F);
        }
        // The incoming glow's highlight colour stays transparent for the first half of the Pre
        // part and then switches at once, without a fade. In a Pre of 2 s that happens at 1 s,
        // well within the frames of this loop.
        const bool firstHalfOfPre =
            Part()->type == PartType::Pre && Part()->timeProgress < 0.5F * Part()->duration;
        ExpectColorNear(right.HighlightedColor(),
                        firstHalfOfPre ? Transparent(coming.glowHighlighted) : coming.glowHighlighted);
        (firstHalfOfPre ? sawHighlightWait : sawHighlightSwitch) = true;
        rig.RunFrame();
        elapsed += FRAME;
    }
    // Without these two checks the test could pass with only one side of the switch ever compared.
    EXPECT_TRUE(sawHighlightWait);
    EXPECT_TRUE(sawHighlightSwitch);
    rig.RunFrames(30);
    EXPECT_FALSE(Shown(left)) << "stays hidden";
}

} // namespace
} // namespace Korvale::Tavrine::Game::Scene::Gizmo
