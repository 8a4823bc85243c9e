/*
 * Places an object in front of a camera so that it covers part of the view. TransformToFill
 * measures half the view's width and height at the requested distance, lets GetLocalScale and
 * GetRotationFromAnchor supply scale and turn, then shifts the object towards the anchored edge.
 * No state is kept between calls.
 */
#include "library/utils/SceneUtils.h"

#include "engine/render/Camera.h"
#include "engine/scene/SceneObject.h"
#include "library/utils/Exceptions.h"
#include "library/utils/MathUtils.h"

#include <cmath>
#include <numbers>

namespace Korvale::Library::Utils
{
namespace
{

// Anchors can come from stored numbers, so a value may match no enumerator. The check relies on
// Top being the lowest and FillProp the highest.
void AssertAnchor(SceneUtils::Anchor anchor)
{
    const auto value = static_cast<int>(anchor);
    if (value < static_cast<int>(SceneUtils::Anchor::Top) ||
        value > static_cast<int>(SceneUtils::Anchor::FillProp))
    {
        throw ArgumentOutOfRangeException("anchor");
    }
}

} // namespace

Engine::Quaternion SceneUtils::GetRotationFromAnchor(Anchor anchor)
{
    AssertAnchor(anchor);
    switch (anchor)
    {
    case Anchor::Left:
        return Engine::Quaternion::AngleAxis(90.0F, {0, 0, 1});
    case Anchor::Right:
        return Engine::Quaternion::AngleAxis(270.0F, {0, 0, 1});
    case Anchor::Bottom:
        return Engine::Quaternion::AngleAxis(180.0F, {0, 0, 1});
    default:
        return {};
    }
}

Engine::Vector3 SceneUtils::GetLocalScale(Anchor anchor, float xScaleWithMargin, float yScaleWithMargin,
                                          Engine::Vector3 scale)
{
    AssertAnchor(anchor);
    switch (anchor)
    {
    case Anchor::Left:
    case Anchor::Right:
        // The object is turned by a quarter, so its own x runs along the view's height.
        return {yScaleWithMargin, xScaleWithMargin, scale.z};
    case Anchor::FillProp:
    {
        const float zero = MathUtils::ZERO_THRESHOLD;
        // Sizes this small give no usable proportions, so the scale is returned as it came and the
        // divisions below never see a zero.
        if (xScaleWithMargin <= zero || yScaleWithMargin <= zero || scale.x <= zero || scale.y <= zero)
        {
            return scale;
        }
        const float aspect = scale.x / scale.y;
        // An object relatively wider than the area is matched by height and overhangs sideways: 2
        // x 1 on an area of 3 x 2 becomes 4 x 2.
        if (aspect > xScaleWithMargin / yScaleWithMargin)
        {
            return {aspect * yScaleWithMargin, yScaleWithMargin, scale.z};
        }
        // Otherwise the width is matched and the height overhangs: 1 x 1 on 3 x 2 becomes 3 x 3.
        return {xScaleWithMargin, xScaleWithMargin / aspect, scale.z};
    }
    default:
        return {xScaleWithMargin, yScaleWithMargin, scale.z};
    }
}

void SceneUtils::TransformToFill(Engine::SceneObject& sceneObject, float distanceFromCamera,
                                 const Engine::Camera& camera, Anchor anchor, float horizontalRatio,
                                 float verticalRatio, float margin)
{
    AssertAnchor(anchor);
    const Engine::Transform& view = camera.Owner().GetTransform();
    const Engine::Vector3 centre = view.LocalPosition() + view.Forward() * distanceFromCamera;
    // The edge points below reuse the centre's own depth, so the half extents are measured at the
    // object's distance.
    const float depth = camera.WorldToViewportPoint(centre).z;
    const float halfWidth =
        Engine::Vector3::Distance(centre, camera.ViewportToWorldPoint({1.0F, 0.5F, depth}));
    const float halfHeight =
        Engine::Vector3::Distance(centre, camera.ViewportToWorldPoint({0.5F, 1.0F, depth}));
    const float w = halfWidth * horizontalRatio;
    const float h = halfHeight * verticalRatio;

    Engine::Transform& transform = sceneObject.GetTransform();
    // The margin comes off each half extent before doubling: a half width of 8, ratio 0.5 and
    // margin 1 give 6.
    transform.SetLocalScale(
        GetLocalScale(anchor, (w - margin) * 2.0F, (h - margin) * 2.0F, transform.LocalScale()));
    transform.SetLocalRotation(view.LocalRotation() * GetRotationFromAnchor(anchor));

    Engine::Vector3 offset;
    switch (anchor)
    {
    case Anchor::Top:
        // The shift ignores the margin, which therefore stays as the gap at the edge: halfHeight 5
        // and h 2 move the centre up by 3.
        offset = view.Up() * (halfHeight - h);
        break;
    case Anchor::Bottom:
        offset = view.Up() * (h - halfHeight);
        break;
    case Anchor::Left:
        offset = view.Right() * (w - halfWidth);
        break;
    case Anchor::Right:
        offset = view.Right() * (halfWidth - w);
        break;
    default:
        break;
    }
    transform.SetLocalPosition(centre + offset);
}

float SceneUtils::GetHorizontalFieldOfView(const Engine::Camera& camera)
{
    const float verticalRadians = camera.FieldOfView() * std::numbers::pi_v<float> / 180.0F;
    // Aspect scales the tangent of the half angle, not the angle: 90 degrees at aspect 2 give
    // about 126.9, not 180.
    const float horizontalRadians = 2.0F * std::atan(camera.Aspect() * std::tan(verticalRadians / 2.0F));
    return horizontalRadians * 180.0F / std::numbers::pi_v<float>;
}

} // namespace Korvale::Library::Utils
