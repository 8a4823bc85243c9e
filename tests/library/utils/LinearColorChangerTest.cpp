/*
 * Checks a changer that moves a colour towards a target over time and writes it to a renderer's
 * "_Color" override. StartChange sets the target and duration, PerformUpdate advances and writes,
 * and ChangeImmediate does both at once. The fixture's renderer already carries other overrides,
 * so a write that replaced the whole block would be noticed. CurrentColor gives the changer's own
 * value, and WrittenColor what reached the renderer.
 */
#include "library/utils/LinearColorChanger.h"

#include "engine/render/AnimationCurve.h"
#include "engine/render/MeshRenderer.h"
#include "library/utils/Exceptions.h"

#include <functional>
#include <gtest/gtest.h>

namespace
{

using Korvale::Engine::Color;
using Korvale::Engine::MaterialPropertyBlock;
using Korvale::Engine::MeshRenderer;
using Korvale::Library::Utils::ArgumentNullException;
using Korvale::Library::Utils::LinearColorChanger;

// A lone flag must not be taken for a time step.
template <class Changer>
concept TakesALoneFlag = requires(Changer changer)
{
    // bool converts to float implicitly, so a plain float parameter would accept this call and
    // read true as one second.
    changer.PerformUpdate(true);
};
template <class Changer>
concept TakesATimeStep = requires(Changer changer)
{
    // A double also needs a conversion to float, so shutting out the flag must not shut out other
    // number types.
    changer.PerformUpdate(0.5);
};
static_assert(!TakesALoneFlag<LinearColorChanger>);
static_assert(TakesATimeStep<LinearColorChanger>);

void ExpectColorNear(Color actual, Color expected)
{
    EXPECT_NEAR(actual.r, expected.r, 1e-5F);
    EXPECT_NEAR(actual.g, expected.g, 1e-5F);
    EXPECT_NEAR(actual.b, expected.b, 1e-5F);
    EXPECT_NEAR(actual.a, expected.a, 1e-5F);
}

Color WrittenColor(const MeshRenderer& renderer)
{
    // The fallback is a colour that no test writes, so a missing override cannot pass for a
    // written one.
    return renderer.Overrides().GetColor("_Color", {-1, -1, -1, -1});
}

class LinearColorChangerTest : public testing::Test
{
protected:
    void SetUp() override
    {
        MaterialPropertyBlock block;
        block.SetFloat("_Outline", 2.0F);
        block.SetColor("_OutlineColor", {0, 1, 0, 1});
        renderer.SetPropertyBlock(block);
    }

    MeshRenderer renderer;
};

TEST_F(LinearColorChangerTest, StartsOpaqueBlackAndWritesNothingUntilAStep)
{
    LinearColorChanger changer(&renderer);
    EXPECT_EQ(changer.CurrentColor(), (Color{0, 0, 0, 1}));
    changer.StartChange({1, 1, 1, 1}, 1.0F);
    // Starting a change only records it; the renderer is first touched by an update.
    EXPECT_FALSE(renderer.Overrides().Has("_Color"));
}

TEST_F(LinearColorChangerTest, WritesEveryStepAndKeepsTheOtherOverrides)
{
    LinearColorChanger changer(&renderer);
    changer.StartChange({1, 0.5F, 0, 0}, 1.0F);

    EXPECT_TRUE(changer.PerformUpdate(0.5F));
    // Halfway from opaque black to (1, 0.5, 0, 0): alpha falls from 1 to 0.5 while red and green
    // rise.
    ExpectColorNear(changer.CurrentColor(), {0.5F, 0.25F, 0, 0.5F});
    ExpectColorNear(WrittenColor(renderer), {0.5F, 0.25F, 0, 0.5F});
    EXPECT_EQ(renderer.Overrides().GetFloat("_Outline"), 2.0F);
    EXPECT_EQ(renderer.Overrides().GetColor("_OutlineColor"), (Color{0, 1, 0, 1}));

    // The step that completes the change still returns true, because it moved the colour. The step
    // after it returns false.
    EXPECT_TRUE(changer.PerformUpdate(0.5F));
    EXPECT_FALSE(changer.IsChanging());
    EXPECT_EQ(WrittenColor(renderer), (Color{1, 0.5F, 0, 0}));
    EXPECT_FALSE(changer.PerformUpdate(0.5F));
}

TEST_F(LinearColorChangerTest, ImmediateChangesWriteAtOnce)
{
    LinearColorChanger changer(&renderer);
    changer.ChangeImmediate({0.2F, 0.4F, 0.6F, 1});
    EXPECT_EQ(WrittenColor(renderer), (Color{0.2F, 0.4F, 0.6F, 1}));

    // A duration this short is treated as no duration: the target is reached and written inside
    // StartChange, without an update.
    changer.StartChange({1, 0, 0, 1}, 0.001F);
    EXPECT_FALSE(changer.IsChanging());
    EXPECT_EQ(WrittenColor(renderer), (Color{1, 0, 0, 1}));
}

TEST_F(LinearColorChangerTest, TheMapperShapesOnlyWhatTheDrawableGets)
{
    LinearColorChanger changer(&renderer, [](Color c) { return Color{c.r, c.g, c.b, c.a * 0.5F}; });
    changer.ChangeImmediate({1, 1, 1, 1});
    // The mapper's result is not stored, so the next change starts from the unmapped colour and
    // the halving of alpha does not pile up.
    EXPECT_EQ(changer.CurrentColor(), (Color{1, 1, 1, 1}));
    EXPECT_EQ(WrittenColor(renderer), (Color{1, 1, 1, 0.5F}));
}

TEST_F(LinearColorChangerTest, AnIdleChangerRewritesOnlyWhenAsked)
{
    LinearColorChanger changer(&renderer);
    changer.ChangeImmediate({0, 0, 1, 1});
    // White is put there behind the changer's back, so that a rewrite, or the lack of one, can be
    // seen.
    MaterialPropertyBlock block;
    block.SetColor("_Color", {1, 1, 1, 1});
    renderer.SetPropertyBlock(block);

    EXPECT_FALSE(changer.PerformUpdate(0.1F));
    EXPECT_FALSE(changer.PerformUpdate(false, 0.1F));
    EXPECT_EQ(WrittenColor(renderer), (Color{1, 1, 1, 1}));
    // The flag forces a write of the current colour. The result is still false, as it reports a
    // change in progress and not a write.
    EXPECT_FALSE(changer.PerformUpdate(true, 0.1F));
    EXPECT_EQ(WrittenColor(renderer), (Color{0, 0, 1, 1}));
}

TEST_F(LinearColorChangerTest, ContinuesFromTheColourReachedAndCutsCurveOvershoot)
{
    LinearColorChanger changer(&renderer);
    changer.StartChange({1, 1, 1, 1}, 1.0F);
    changer.PerformUpdate(0.5F);
    // The new change starts from the grey 0.5 reached so far, not from the old target: a quarter
    // of the way to 0 is 0.375.
    changer.StartChange({0, 0, 0, 1}, 1.0F);
    changer.PerformUpdate(0.25F);
    ExpectColorNear(changer.CurrentColor(), {0.375F, 0.375F, 0.375F, 1});

    // The curve gives 2 at half time. Followed freely from 0.375 it would take red to 0.375 + 2 *
    // 0.625 = 1.625 and alpha to -1; the progress is cut at 1, which gives exactly the target.
    const Korvale::Engine::AnimationCurve overshoot({{0.0F, 0.0F}, {0.5F, 2.0F}, {1.0F, 1.0F}});
    changer.StartChange({1, 0, 0, 0}, 1.0F, &overshoot);
    changer.PerformUpdate(0.5F);
    EXPECT_EQ(changer.CurrentColor(), (Color{1, 0, 0, 0}));
    EXPECT_EQ(WrittenColor(renderer), (Color{1, 0, 0, 0}));

    changer.StartChange({1, 1, 1, 1}, 1.0F);
    // Stopping keeps the colour reached and does not jump to the target.
    changer.StopChange();
    EXPECT_FALSE(changer.PerformUpdate(0.5F));
    EXPECT_EQ(changer.CurrentColor(), (Color{1, 0, 0, 0}));
}

TEST_F(LinearColorChangerTest, ANonDrivingChangerLeavesTheDrawableAlone)
{
    LinearColorChanger changer(&renderer, false);
    changer.ChangeImmediate({1, 0, 0, 1});
    changer.StartChange({0, 1, 0, 1}, 1.0F);
    // The change itself goes on as usual; only the writing is switched off, and even the explicit
    // SetRendererColor has no effect.
    EXPECT_TRUE(changer.PerformUpdate(0.5F));
    changer.SetRendererColor();
    EXPECT_FALSE(renderer.Overrides().Has("_Color"));

    // A null renderer is accepted when the changer does not drive it, and a forced update must
    // then leave it alone.
    LinearColorChanger withoutDrawable(nullptr, false);
    withoutDrawable.ChangeImmediate({1, 0, 0, 1});
    EXPECT_FALSE(withoutDrawable.PerformUpdate(true, 0.1F));
}

TEST_F(LinearColorChangerTest, ADrivingChangerNeedsItsDrawableAndMapper)
{
    struct Case
    {
        std::function<void()> create;
        const char* paramName;
    };
    // The first three rows give a null renderer to different constructor forms. The last has a
    // valid renderer and an empty mapper, so the mapper is the argument named.
    const Case cases[] = {
        {[] { LinearColorChanger changer(nullptr); }, "renderer"},
        {[] { LinearColorChanger changer(nullptr, true); }, "renderer"},
        {[] { LinearColorChanger changer(nullptr, [](Color c) { return c; }); }, "renderer"},
        {[this] { LinearColorChanger changer(&renderer, LinearColorChanger::ColorMapper{}); },
         "colorMapperFunc"},
    };
    for (const Case& c : cases)
    {
        try
        {
            c.create();
            ADD_FAILURE() << "no failure for " << c.paramName;
        }
        catch (const ArgumentNullException& failure)
        {
            EXPECT_EQ(failure.ParamName(), c.paramName);
        }
    }
}

} // namespace
