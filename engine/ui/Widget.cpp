/*
 * Turns anchors, pivots and object transforms into a rectangle and a matrix, and maps screen
 * points back into that rectangle. GetPlacement does the first part: it climbs to the nearest
 * canvas, then applies Layout from the canvas down, since each rectangle depends on its parent's.
 * ScreenToLocal does the second by meeting the widget's plane with the view through the pixel. No
 * result is cached here, so each query repeats the climb and sees the current values.
 */
#include "engine/ui/Widget.h"

#include "engine/render/Camera.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Canvas.h"

#include <cmath>

namespace Korvale::Engine
{
namespace
{

// Deeper interfaces are not laid out; no screen needs anything close.
constexpr std::size_t MAX_DEPTH = 64;

Vector2 Lerp(Vector2 a, Vector2 b, Vector2 t)
{
    return {a.x + (b.x - a.x) * t.x, a.y + (b.y - a.y) * t.y};
}

} // namespace

void Widget::SetAnchors(Vector2 min, Vector2 max)
{
    anchorMin = min;
    anchorMax = max;
}

void Widget::SetCenteredRect(Vector2 position, Vector2 size)
{
    anchorMin = {0.5F, 0.5F};
    anchorMax = {0.5F, 0.5F};
    anchoredPosition = position;
    sizeDelta = size;
}

void Widget::SetStretched(float margin)
{
    anchorMin = {0, 0};
    anchorMax = {1, 1};
    anchoredPosition = {};
    // The size delta covers both sides together: a margin of 10 in a parent 800 wide gives 800 -
    // 20 = 780, which is 10 off each side with the pivot at 0.5.
    sizeDelta = {-2.0F * margin, -2.0F * margin};
}

// Along one axis, take a parent from -400 to 400, both anchors and the pivot at 1, an anchored
// position of -10 and a size delta of 100. Both anchors land on 400, the size is 0 + 100, the
// pivot lands on 390 and the rectangle runs from -100 to 0 around it, which is 290 to 390 in the
// parent.
UiRect Widget::LayoutRect(const UiRect& parentRect, Vector2& pivotPosition) const
{
    const Vector2 lowAnchor = Lerp(parentRect.min, parentRect.max, anchorMin);
    const Vector2 highAnchor = Lerp(parentRect.min, parentRect.max, anchorMax);
    const Vector2 size = highAnchor - lowAnchor + sizeDelta;
    pivotPosition = Lerp(lowAnchor, highAnchor, pivot) + anchoredPosition;
    return {{-pivot.x * size.x, -pivot.y * size.y}, {(1.0F - pivot.x) * size.x, (1.0F - pivot.y) * size.y}};
}

UiRect Widget::Layout(const SceneObject& object, const UiRect& parentRect, Matrix4x4& toParent)
{
    const Transform& transform = object.GetTransform();
    // Without a widget the parent's rectangle is only recentred on its middle, so before its own
    // transform the object covers the same area.
    Vector2 pivotPosition = parentRect.Center();
    UiRect rect{parentRect.min - parentRect.Center(), parentRect.max - parentRect.Center()};
    if (const auto* widget = object.GetComponent<Widget>())
    {
        rect = widget->LayoutRect(parentRect, pivotPosition);
    }
    const Vector3 offset = transform.LocalPosition();
    toParent = Matrix4x4::TRS({pivotPosition.x + offset.x, pivotPosition.y + offset.y, offset.z},
                              transform.LocalRotation(), transform.LocalScale());
    return rect;
}

Canvas* Widget::GetCanvas() const
{
    for (const SceneObject* object = Owner().Parent(); object != nullptr; object = object->Parent())
    {
        if (auto* canvas = object->GetComponent<Canvas>())
        {
            return canvas;
        }
    }
    return nullptr;
}

bool Widget::GetPlacement(UiRect& rect, Matrix4x4& toWorld) const
{
    std::array<const SceneObject*, MAX_DEPTH> chain{};
    std::size_t depth = 0;
    const Canvas* canvas = nullptr;
    for (const SceneObject* object = &Owner(); object != nullptr; object = object->Parent())
    {
        // A canvas on this very object is passed over, as in GetCanvas. The two must find the same
        // canvas, because callers pair the camera of one with the matrix of the other.
        if (const auto* found = object->GetComponent<Canvas>(); found != nullptr && object != &Owner())
        {
            canvas = found;
            break;
        }
        if (depth == MAX_DEPTH)
        {
            return false;
        }
        chain[depth++] = object;
    }
    if (canvas == nullptr || !canvas->Owner().IsActiveInHierarchy())
    {
        return false;
    }
    toWorld = canvas->CanvasToWorldMatrix();
    rect = canvas->Rect();
    while (depth > 0)
    {
        Matrix4x4 toParent;
        rect = Layout(*chain[--depth], rect, toParent);
        // The child's matrix goes on the right, so a point passes through the innermost object
        // first and the canvas last.
        toWorld = toWorld * toParent;
    }
    return true;
}

std::array<Vector3, 4> Widget::GetWorldCorners() const
{
    UiRect rect;
    Matrix4x4 toWorld;
    if (!GetPlacement(rect, toWorld))
    {
        return {};
    }
    return {toWorld.MultiplyPoint({rect.min.x, rect.min.y, 0}),
            toWorld.MultiplyPoint({rect.min.x, rect.max.y, 0}),
            toWorld.MultiplyPoint({rect.max.x, rect.max.y, 0}),
            toWorld.MultiplyPoint({rect.max.x, rect.min.y, 0})};
}

bool Widget::ScreenPointToLocalPoint(Vector2 screen, Vector2& local) const
{
    UiRect rect;
    Matrix4x4 toWorld;
    const Canvas* canvas = GetCanvas();
    return canvas != nullptr && GetPlacement(rect, toWorld) && ScreenToLocal(*canvas, toWorld, screen, local);
}

bool Widget::ScreenToLocal(const Canvas& canvas, const Matrix4x4& toWorld, Vector2 screen, Vector2& local)
{
    const Vector3 xAxis = toWorld.MultiplyVector({1, 0, 0});
    const Vector3 yAxis = toWorld.MultiplyVector({0, 1, 0});
    const Vector3 normal = Vector3::Cross(xAxis, yAxis);
    if (normal.Length() < 1e-12F)
    {
        return false;
    }
    const Vector3 origin = toWorld.MultiplyPoint({});
    Vector3 world{screen.x, screen.y, 0};
    if (const Camera* camera = canvas.RenderCamera())
    {
        const Ray ray = camera->ScreenPointToRay(screen);
        const std::optional<float> distance = Plane::FromNormalAndPoint(normal, origin).Raycast(ray);
        if (!distance)
        {
            return false;
        }
        world = ray.GetPoint(*distance);
    }
    else if (std::abs(normal.z) < 1e-12F)
    {
        return false;
    }
    else
    {
        // Over the screen the view runs along Z: find where the line through the pixel meets the
        // widget's plane.
        world.z = origin.z - (normal.x * (world.x - origin.x) + normal.y * (world.y - origin.y)) / normal.z;
    }
    const Vector3 point = toWorld.Inverse().MultiplyPoint(world);
    // Coordinates that are not finite are refused here, so no caller compares or drags with them.
    // Z is dropped because the point lies in the widget's plane.
    if (!std::isfinite(point.x) || !std::isfinite(point.y))
    {
        return false;
    }
    local = {point.x, point.y};
    return true;
}

bool Widget::ContainsScreenPoint(Vector2 screen) const
{
    UiRect rect;
    Matrix4x4 toWorld;
    Vector2 local;
    const Canvas* canvas = GetCanvas();
    return canvas != nullptr && GetPlacement(rect, toWorld) &&
           ScreenToLocal(*canvas, toWorld, screen, local) && rect.Contains(local);
}

} // namespace Korvale::Engine
