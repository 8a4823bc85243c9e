#pragma once

// The root of a user interface: its children are widgets laid out in its rectangle, which covers
// the whole screen in canvas units. The canvas scales with the screen: a constant number of pixels
// per unit, a reference resolution it is fitted to (matching width, height or between), or a
// constant physical size for the screen's density. It is drawn over the screen after every camera,
// or by a camera on a plane at a distance in front of it. Graphics draw in hierarchy order, later
// ones on top. The screen's size and density come from the input, so resizes reach it at once.

#include "engine/core/Vector.h"
#include "engine/render/DrawGroup.h"
#include "engine/ui/Widget.h"

namespace Korvale::Engine
{

class Graphic;

enum class CanvasScaleMode
{
    ConstantPixelSize,
    ScaleWithScreenSize,
    ConstantPhysicalSize,
};

class Canvas final : public DrawGroup
{
public:
    // The density a physical-size canvas is designed at, in dots per inch.
    static constexpr float REFERENCE_DENSITY = 96.0F;

    CanvasScaleMode ScaleMode() const { return scaleMode; }
    void SetScaleMode(CanvasScaleMode mode) { scaleMode = mode; }
    // Constant pixel size: pixels per canvas unit.
    void SetScaleFactor(float value) { scaleFactor = value; }
    // Scale with screen size: the size the layout was made for, and 0 to fit the width, 1 the
    // height, or between.
    void SetReferenceResolution(Vector2 size, float matchWidthOrHeight = 0.5F);
    Vector2 ReferenceResolution() const { return referenceResolution; }
    // Scale with screen size: the fewest canvas units the screen keeps along each axis, so that a
    // screen much wider or taller than the reference shrinks the layout rather than cutting into
    // it; 0 on an axis sets no floor there.
    void SetMinimumSize(Vector2 units) { minimumSize = units; }

    // Draws with this camera on a plane `planeDistance` in front of it; none draws over the screen.
    void SetRenderCamera(Camera* camera, float planeDistance = 10.0F);
    Camera* RenderCamera() const override { return camera; }
    float PlaneDistance() const { return planeDistance; }
    int GroupSortingOrder() const override { return sortingOrder; }
    void SetSortingOrder(int order) { sortingOrder = order; }
    bool IsEnabled() const { return enabled; }
    // A disabled canvas draws nothing and takes no touches.
    void SetEnabled(bool value) { enabled = value; }

    // Pixels per canvas unit now.
    float CurrentScaleFactor() const;
    // The screen (or its camera's view) in pixels.
    Vector2 PixelSize() const;
    // The canvas's rectangle in canvas units, centred on its origin.
    UiRect Rect() const;
    Matrix4x4 CanvasToWorldMatrix() const;

    void CollectDrawItems(DrawGroupContext& context) override;
    // The topmost graphic that takes touches under a screen point; none when there is none.
    Graphic* Raycast(Vector2 screen) const;

private:
    CanvasScaleMode scaleMode = CanvasScaleMode::ConstantPixelSize;
    float scaleFactor = 1.0F;
    Vector2 referenceResolution{1280, 720};
    float match = 0.5F;
    Vector2 minimumSize{0, 0};
    Camera* camera = nullptr;
    float planeDistance = 10.0F;
    int sortingOrder = 0;
    bool enabled = true;
};

} // namespace Korvale::Engine
