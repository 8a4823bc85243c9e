/*
 * Checks how objects are turned, scaled and placed so that they cover a chosen part of a camera's
 * view. The first tests take the rotation and scale rules for each anchor alone. The fixture then
 * provides a camera and a unit quad, lets TransformToFill place the quad, and projects its corners
 * back through the camera to see which part of the view they cover. Fitting a tiled sprite is
 * judged against the same quad.
 */
#include "library/utils/SceneUtils.h"

#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "library/utils/Exceptions.h"
#include "library/utils/MathUtils.h"
#include "library/utils/UISceneUtils.h"
#include "support/TestScene.h"

#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <numbers>

namespace
{

using Korvale::Engine::Camera;
using Korvale::Engine::SceneObject;
using Korvale::Engine::Vector3;
using Korvale::Library::Utils::ArgumentOutOfRangeException;
using Korvale::Library::Utils::MathUtils;
using Korvale::Library::Utils::SceneUtils;
using Anchor = SceneUtils::Anchor;

// Compares component by component, because rotations and projections leave small rounding errors
// that exact equality would reject.
void ExpectVectorNear(Vector3 actual, Vector3 expected, float tolerance = 1e-4F)
{
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

TEST(SceneUtils, AnchorsTurnAboutTheViewAxis)
{
    struct Case
    {
        Anchor anchor;
        Vector3 turnedRight;
    };
    // Each row shows where +X ends up. Left turns a quarter counter-clockwise, Right a quarter
    // clockwise and Bottom half a turn; Top, Center and FillProp leave the object unturned.
    const Case cases[] = {
        {Anchor::Top, {1, 0, 0}},     {Anchor::Left, {0, 1, 0}},   {Anchor::Right, {0, -1, 0}},
        {Anchor::Bottom, {-1, 0, 0}}, {Anchor::Center, {1, 0, 0}}, {Anchor::FillProp, {1, 0, 0}},
    };
    for (const Case& c : cases)
    {
        ExpectVectorNear(SceneUtils::GetRotationFromAnchor(c.anchor) * Vector3{1, 0, 0}, c.turnedRight);
    }
}

TEST(SceneUtils, RefusesAnchorsOutsideTheEnumeration)
{
    for (int value : {-1, 6})
    {
        const auto anchor = static_cast<Anchor>(value);
        try
        {
            SceneUtils::GetRotationFromAnchor(anchor);
            // Without this line a call that does not throw would pass unnoticed. The try block is
            // used instead of EXPECT_THROW because the parameter name has to be read from the
            // exception.
            ADD_FAILURE() << "no failure for " << value;
        }
        catch (const ArgumentOutOfRangeException& failure)
        {
            EXPECT_EQ(failure.ParamName(), "anchor");
        }
        EXPECT_THROW(SceneUtils::GetLocalScale(anchor, 1, 1, {1, 1, 1}), ArgumentOutOfRangeException);
    }
}

TEST(SceneUtils, LocalScaleCoversTheArea)
{
    struct Case
    {
        Anchor anchor;
        float x;
        float y;
        Vector3 scale;
        Vector3 expected;
    };
    // FillProp scales both axes by the larger of the two factors: for scale (2, 1) and area 4 by 4
    // that is max(4 / 2, 4 / 1) = 4, giving (8, 4). A scale or area as small as 0.001 leaves the
    // scale alone. Left and Right swap width and height because the object is turned by a quarter.
    // Depth is kept throughout.
    const Case cases[] = {
        {Anchor::FillProp, 4, 4, {2, 1, 3}, {8, 4, 3}},
        {Anchor::FillProp, 4, 4, {1, 2, 3}, {4, 8, 3}},
        {Anchor::FillProp, 6, 2, {1, 1, 1}, {6, 6, 1}},
        {Anchor::FillProp, 4, 4, {0.001F, 1, 1}, {0.001F, 1, 1}},
        {Anchor::FillProp, 0.001F, 4, {2, 1, 1}, {2, 1, 1}},
        {Anchor::Left, 4, 2, {5, 5, 7}, {2, 4, 7}},
        {Anchor::Right, 4, 2, {5, 5, 7}, {2, 4, 7}},
        {Anchor::Top, 4, 2, {5, 5, 7}, {4, 2, 7}},
        {Anchor::Bottom, 4, 2, {5, 5, 7}, {4, 2, 7}},
        {Anchor::Center, 4, 2, {5, 5, 7}, {4, 2, 7}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(static_cast<int>(c.anchor));
        ExpectVectorNear(SceneUtils::GetLocalScale(c.anchor, c.x, c.y, c.scale), c.expected);
    }
}

// Holds one scene with a camera of 4:3 aspect and a quad. The camera stands away from the origin,
// so a fit that ignored its position would show.
class TransformToFillTest : public testing::Test
{
protected:
    TransformToFillTest()
        : cameraObject(scene.CreateObject("Camera"))
        , camera(cameraObject.AddComponent<Camera>())
        , quad(scene.CreateObject("Quad"))
    {
        camera.SetPixelSize({800, 600});
        cameraObject.GetTransform().SetLocalPosition({1, 2, -10});
    }

    // The viewport rectangle covered by the unit quad (-0.5..0.5 in x and y) after fitting.
    struct Rect
    {
        float left;
        float bottom;
        float right;
        float top;
    };
    Rect Covered() const
    {
        // Starts inside out, so that the first corner replaces all four sides.
        Rect rect{1e9F, 1e9F, -1e9F, -1e9F};
        const auto toWorld = quad.GetTransform().LocalToWorldMatrix();
        // All four corners are projected, since an anchor may turn the quad and any corner can
        // then be the leftmost or lowest.
        for (float x : {-0.5F, 0.5F})
        {
            for (float y : {-0.5F, 0.5F})
            {
                const Vector3 viewport = camera.WorldToViewportPoint(toWorld.MultiplyPoint({x, y, 0}));
                rect = {std::min(rect.left, viewport.x), std::min(rect.bottom, viewport.y),
                        std::max(rect.right, viewport.x), std::max(rect.top, viewport.y)};
            }
        }
        return rect;
    }

    // The scene has to stay the first member: members are initialised in this order, and the
    // references below are bound to objects made by it.
    Korvale::Testing::TestScene scene;
    SceneObject& cameraObject;
    Camera& camera;
    SceneObject& quad;
};

TEST_F(TransformToFillTest, SpansTheFractionOfTheViewAtTheAnchoredEdge)
{
    // The view at distance 10 is 2 * 10 * tan(30) high; a margin of 0.5 is this much of the view.
    const float viewHeight = 20.0F * std::tan(std::numbers::pi_v<float> / 6.0F);
    // The view is about 11.55 high and 15.40 wide, so a margin of 0.5 is about 0.043 of the height
    // and 0.032 of the width.
    const float marginY = 0.5F / viewHeight;
    const float marginX = 0.5F / (viewHeight * 4.0F / 3.0F);
    struct Case
    {
        Anchor anchor;
        float horizontalRatio;
        float verticalRatio;
        float margin;
        Rect expected;
    };
    // Ratios take a share of the view from the anchored edge, and the margin then shrinks that
    // share on all four sides. Top with half the height and a margin of 0.5 spans from about 0.543
    // to 0.957.
    const Case cases[] = {
        {Anchor::Center, 1, 1, 0, {0, 0, 1, 1}},
        {Anchor::Center, 0.5F, 0.5F, 0, {0.25F, 0.25F, 0.75F, 0.75F}},
        {Anchor::Top, 1, 0.5F, 0.5F, {marginX, 0.5F + marginY, 1 - marginX, 1 - marginY}},
        {Anchor::Bottom, 1, 0.25F, 0, {0, 0, 1, 0.25F}},
        {Anchor::Left, 0.5F, 1, 0, {0, 0, 0.5F, 1}},
        {Anchor::Right, 0.25F, 1, 0.5F, {0.75F + marginX, marginY, 1 - marginX, 1 - marginY}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(static_cast<int>(c.anchor));
        // Undoes the scale left by the previous row, so that no case depends on the order of the
        // table.
        quad.GetTransform().SetLocalScale({1, 1, 1});
        SceneUtils::TransformToFill(quad, 10, camera, c.anchor, c.horizontalRatio, c.verticalRatio, c.margin);
        const Rect covered = Covered();
        EXPECT_NEAR(covered.left, c.expected.left, 1e-4F);
        EXPECT_NEAR(covered.bottom, c.expected.bottom, 1e-4F);
        EXPECT_NEAR(covered.right, c.expected.right, 1e-4F);
        EXPECT_NEAR(covered.top, c.expected.top, 1e-4F);
        // The z of a viewport point is the distance in front of the camera, so this checks the
        // depth that the rectangle cannot show.
        EXPECT_NEAR(camera.WorldToViewportPoint(quad.GetTransform().Position()).z, 10.0F, 1e-4F);
    }
}

TEST_F(TransformToFillTest, FollowsATurnedCameraAndFillsProportionally)
{
    cameraObject.GetTransform().SetLocalRotation(MathUtils::FromEuler({0, 90, 0}));
    quad.GetTransform().SetLocalScale({2, 1, 1});
    SceneUtils::TransformToFill(quad, 5, camera, Anchor::FillProp, 1, 1, 0);

    const Rect covered = Covered();
    // A 2:1 quad covering a 4:3 view overflows it sideways and just fits its height.
    EXPECT_NEAR(covered.bottom, 0.0F, 1e-4F);
    EXPECT_NEAR(covered.top, 1.0F, 1e-4F);
    // The quad is twice as wide as high and the view 4/3 as wide, so it covers 2 / (4/3) = 1.5 of
    // the width, from -0.25 to 1.25. The sum of the two sides being 1 means it is centred.
    EXPECT_LT(covered.left, 0.0F);
    EXPECT_GT(covered.right, 1.0F);
    EXPECT_NEAR(covered.left + covered.right, 1.0F, 1e-4F);
    const Vector3 scale = quad.GetTransform().LocalScale();
    EXPECT_NEAR(scale.x / scale.y, 2.0F, 1e-4F);
    EXPECT_EQ(scale.z, 1.0F);
}

TEST_F(TransformToFillTest, HorizontalFieldOfViewFollowsTheAspect)
{
    camera.SetFieldOfView(90);
    camera.SetPixelSize({600, 600});
    // In a square view both fields of view are equal.
    EXPECT_NEAR(SceneUtils::GetHorizontalFieldOfView(camera), 90.0F, 1e-3F);
    camera.SetFieldOfView(60);
    camera.SetPixelSize({1600, 900});
    const float expected = 2.0F * std::atan(16.0F / 9.0F * std::tan(std::numbers::pi_v<float> / 6.0F)) *
                           180.0F / std::numbers::pi_v<float>;
    EXPECT_NEAR(SceneUtils::GetHorizontalFieldOfView(camera), expected, 1e-3F);
    // Guards the formula above with a figure worked out separately: 16/9 * tan(30) is about 1.026,
    // whose arctangent doubled is about 91.49 degrees.
    EXPECT_NEAR(expected, 91.49F, 0.01F);
}

TEST_F(TransformToFillTest, ATiledSpriteGrowsItsSizeInsteadOfItsScale)
{
    SceneObject& tiles = quad.OwningScene().CreateObject("Tiles");
    auto& sprite = tiles.AddComponent<Korvale::Engine::SpriteRenderer>();
    sprite.SetDrawMode(Korvale::Engine::SpriteDrawMode::Tiled);
    tiles.GetTransform().SetLocalScale({2, 2, 1});
    quad.GetTransform().SetLocalScale({2, 2, 1});

    // Both calls get the same arguments, so the quad's fitted scale, about 14.40 by 4.77, is what
    // the sprite's size should be. The sprite's own scale of 2 must return to 1, or it would
    // multiply that size again.
    Korvale::Library::Utils::UISceneUtils::LayoutTiledSprite(sprite, 10, camera, Anchor::Top, 1, 0.5F, 0.5F);
    SceneUtils::TransformToFill(quad, 10, camera, Anchor::Top, 1, 0.5F, 0.5F);

    const Vector3 fitted = quad.GetTransform().LocalScale();
    EXPECT_NEAR(sprite.Size().x, fitted.x, 1e-5F);
    EXPECT_NEAR(sprite.Size().y, fitted.y, 1e-5F);
    ExpectVectorNear(tiles.GetTransform().LocalScale(), {1, 1, 1});
    ExpectVectorNear(tiles.GetTransform().LocalPosition(), quad.GetTransform().LocalPosition());
}

} // namespace
