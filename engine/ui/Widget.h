#pragma once

// A rectangle of the user interface, laid out inside its parent widget's rectangle (or the
// canvas's): anchors are fractions of the parent's rectangle, the pivot a fraction of its own; the
// anchored position moves the pivot from the anchors' reference point, and the size delta adds to
// the span between the anchors. The object's transform then moves, turns and scales it about its
// pivot. Objects inside a canvas without a widget fill their parent's rectangle.

#include "engine/core/Vector.h"
#include "engine/scene/Component.h"

#include <array>

namespace Korvale::Engine
{

class Canvas;
class SceneObject;

struct UiRect
{
    Vector2 min;
    Vector2 max;
    Vector2 Size() const { return max - min; }
    Vector2 Center() const { return (min + max) * 0.5F; }
    bool Contains(Vector2 point) const
    {
        return point.x >= min.x && point.x <= max.x && point.y >= min.y && point.y <= max.y;
    }
    friend bool operator==(const UiRect& a, const UiRect& b) = default;
};

class Widget : public Component
{
public:
    Vector2 AnchorMin() const { return anchorMin; }
    Vector2 AnchorMax() const { return anchorMax; }
    void SetAnchors(Vector2 min, Vector2 max);
    Vector2 Pivot() const { return pivot; }
    void SetPivot(Vector2 value) { pivot = value; }
    Vector2 AnchoredPosition() const { return anchoredPosition; }
    void SetAnchoredPosition(Vector2 value) { anchoredPosition = value; }
    Vector2 SizeDelta() const { return sizeDelta; }
    void SetSizeDelta(Vector2 value) { sizeDelta = value; }
    // Anchors at the parent's centre with this size.
    void SetCenteredRect(Vector2 position, Vector2 size);
    // Anchors at the parent's corners, so the widget stretches with it, inset by `margin`.
    void SetStretched(float margin = 0.0F);

    // This widget's rectangle and where its pivot lands in the parent's space, given the parent's
    // rectangle. The rectangle is in the widget's own units, around its pivot.
    UiRect LayoutRect(const UiRect& parentRect, Vector2& pivotPosition) const;

    // The canvas this widget is drawn on: the nearest one up its parents; none outside a canvas.
    Canvas* GetCanvas() const;
    // The rectangle in its own space and the matrix from there to the world (pixels for canvases
    // over the screen). False outside a shown canvas.
    bool GetPlacement(UiRect& rect, Matrix4x4& toWorld) const;
    // Bottom left, top left, top right, bottom right in world space; all zero outside a canvas.
    std::array<Vector3, 4> GetWorldCorners() const;
    // The point of this widget's plane under a screen point, in the widget's own space (around its
    // pivot). False when it cannot be found: outside a shown canvas, a widget scaled to nothing, or
    // a canvas whose plane the camera's ray through the point does not reach.
    bool ScreenPointToLocalPoint(Vector2 screen, Vector2& local) const;
    bool ContainsScreenPoint(Vector2 screen) const;

    // Layout of an object with or without a widget, as the canvas walks it.
    static UiRect Layout(const SceneObject& object, const UiRect& parentRect, Matrix4x4& toParent);
    // The point of a plane placed by `toWorld` on `canvas` under a screen point.
    static bool ScreenToLocal(const Canvas& canvas, const Matrix4x4& toWorld, Vector2 screen, Vector2& local);

private:
    Vector2 anchorMin{0.5F, 0.5F};
    Vector2 anchorMax{0.5F, 0.5F};
    Vector2 pivot{0.5F, 0.5F};
    Vector2 anchoredPosition;
    Vector2 sizeDelta{100, 100};
};

} // namespace Korvale::Engine
