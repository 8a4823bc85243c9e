/*
 * Works out where a canvas and its widgets lie, and uses one walk over the hierarchy both to
 * collect draw items and to find the graphic under a touch. The pixel size yields the scale
 * factor, the two together yield the rectangle and the matrix to world space, and the walk hands
 * these down from parent to child. Nothing is cached here, so a changed screen, camera or setting
 * shows in the next call.
 */
#include "engine/ui/Canvas.h"

#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/DrawItem.h"
#include "engine/render/Material.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Graphic.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace Korvale::Engine
{
namespace
{

// Walks the canvas's objects in drawing order with each one's rectangle and matrix.
template <class Visit>
void WalkUi(const SceneObject& object, const UiRect& parentRect, const Matrix4x4& parent, Visit& visit)
{
    // The starting object itself is not visited. A parent comes before its children, so they get
    // higher sequence numbers and win a raycast over it.
    for (std::size_t i = 0; i < object.ChildCount(); ++i)
    {
        const SceneObject& child = object.Child(i);
        if (!child.IsActiveSelf() || child.IsDestroyed())
        {
            continue;
        }
        Matrix4x4 toParent;
        const UiRect rect = Widget::Layout(child, parentRect, toParent);
        const Matrix4x4 toWorld = parent * toParent;
        visit(child, rect, toWorld);
        WalkUi(child, rect, toWorld, visit);
    }
}

// The longer of the x and y axes after the matrix: how much larger a unit gets.
float AxisScale(const Matrix4x4& matrix)
{
    return std::max(matrix.MultiplyVector({1, 0, 0}).Length(), matrix.MultiplyVector({0, 1, 0}).Length());
}

} // namespace

void Canvas::SetReferenceResolution(Vector2 size, float matchWidthOrHeight)
{
    referenceResolution = size;
    match = std::clamp(matchWidthOrHeight, 0.0F, 1.0F);
}

void Canvas::SetRenderCamera(Camera* renderCamera, float distance)
{
    camera = renderCamera;
    planeDistance = distance;
}

Vector2 Canvas::PixelSize() const
{
    if (camera != nullptr)
    {
        return camera->PixelSize();
    }
    const Vector2 screen = Owner().OwningScene().Context().input.ScreenSize();
    return {std::max(screen.x, 1.0F), std::max(screen.y, 1.0F)};
}

float Canvas::CurrentScaleFactor() const
{
    switch (scaleMode)
    {
    case CanvasScaleMode::ConstantPixelSize:
        return scaleFactor > 0.0F ? scaleFactor : 1.0F;
    case CanvasScaleMode::ScaleWithScreenSize:
    {
        const Vector2 pixels = PixelSize();
        if (referenceResolution.x <= 0.0F || referenceResolution.y <= 0.0F)
        {
            return 1.0F;
        }
        const float byWidth = std::log2(pixels.x / referenceResolution.x);
        const float byHeight = std::log2(pixels.y / referenceResolution.y);
        // Blending logarithms lets doubling and halving cancel out: 2560 by 360 pixels on a 1280
        // by 720 reference gives 1 and -1, so a match of 0.5 yields a factor of 1.
        float factor = std::exp2(byWidth + (byHeight - byWidth) * match);
        if (minimumSize.x > 0.0F)
        {
            // A smaller factor means more units: 800 pixels with a minimum of 1000 units cap the
            // factor at 0.8, and 800 / 0.8 keeps the 1000.
            factor = std::min(factor, pixels.x / minimumSize.x);
        }
        if (minimumSize.y > 0.0F)
        {
            factor = std::min(factor, pixels.y / minimumSize.y);
        }
        return factor;
    }
    case CanvasScaleMode::ConstantPhysicalSize:
    {
        const float density = Owner().OwningScene().Context().input.ScreenDensity();
        return density > 0.0F ? density / REFERENCE_DENSITY : 1.0F;
    }
    }
    return 1.0F;
}

UiRect Canvas::Rect() const
{
    const Vector2 pixels = PixelSize();
    const float scale = CurrentScaleFactor();
    const Vector2 half{pixels.x / scale * 0.5F, pixels.y / scale * 0.5F};
    return {{-half.x, -half.y}, half};
}

Matrix4x4 Canvas::CanvasToWorldMatrix() const
{
    const Vector2 pixels = PixelSize();
    const float scale = CurrentScaleFactor();
    if (camera == nullptr)
    {
        // World units are screen pixels here, and the canvas's lower left corner lands on 0, 0.
        return Matrix4x4::TRS({pixels.x * 0.5F, pixels.y * 0.5F, 0}, {}, {scale, scale, scale});
    }
    // The canvas's height fills the view's height at the plane's distance.
    const Transform& view = camera->Owner().GetTransform();
    // Dividing by 360 halves the angle and turns degrees into radians in one go. A 90 degree view
    // at distance 10 is 20 high; with 720 pixels and scale 2, the canvas's 360 units span those
    // 20.
    const float worldHeight =
        2.0F * planeDistance * std::tan(camera->FieldOfView() * std::numbers::pi_v<float> / 360.0F);
    const float unit = worldHeight * scale / pixels.y;
    return Matrix4x4::TRS(view.Position() + view.Forward() * planeDistance, view.Rotation(),
                          {unit, unit, unit});
}

void Canvas::CollectDrawItems(DrawGroupContext& context)
{
    if (!enabled)
    {
        return;
    }
    const Matrix4x4 canvasToWorld = CanvasToWorldMatrix();
    // A widget's unit covers the canvas's pixels per unit times its own scale within the canvas.
    const float canvasUnit = AxisScale(canvasToWorld);
    // Dividing by the canvas's own scale cancels it out of each widget's matrix: at scale factor 2
    // over the screen this is 2 / 2 = 1, and a widget scaled by 1.5 then covers 3 pixels per unit.
    const float pixelsPerCanvasUnit =
        context.showsPixels && canvasUnit > 0.0F ? CurrentScaleFactor() / canvasUnit : 0.0F;
    auto visit = [&context, pixelsPerCanvasUnit](const SceneObject& object, const UiRect& rect,
                                                 const Matrix4x4& toWorld)
    {
        Graphic* graphic = object.GetComponent<Graphic>();
        if (graphic == nullptr || !graphic->IsEnabled())
        {
            return;
        }
        const Mesh* mesh = graphic->PrepareMesh(rect, pixelsPerCanvasUnit * AxisScale(toWorld));
        if (mesh == nullptr)
        {
            return;
        }
        DrawItem item;
        item.mesh = mesh;
        item.material = graphic->GetMaterial() ? graphic->GetMaterial().get() : &context.defaultMaterial;
        item.mainTexture = graphic->MainTexture();
        item.model = toWorld;
        item.queue = item.material->RenderQueue();
        item.sequence = context.sequence++;
        context.items.push_back(item);
    };
    WalkUi(Owner(), Rect(), canvasToWorld, visit);
}

Graphic* Canvas::Raycast(Vector2 screen) const
{
    // The walk tests only the objects below this one, so an inactive canvas or ancestor has to be
    // caught here.
    if (!enabled || !Owner().IsActiveInHierarchy())
    {
        return nullptr;
    }
    Graphic* hit = nullptr;
    auto visit = [this, &hit, screen](const SceneObject& object, const UiRect& rect, const Matrix4x4& toWorld)
    {
        Graphic* graphic = object.GetComponent<Graphic>();
        Vector2 local;
        if (graphic != nullptr && graphic->IsEnabled() && graphic->IsRaycastTarget() &&
            Widget::ScreenToLocal(*this, toWorld, screen, local) && rect.Contains(local))
        {
            // Later graphics overwrite earlier hits, so the walk has to run to its end.
            hit = graphic;
        }
    };
    WalkUi(Owner(), Rect(), CanvasToWorldMatrix(), visit);
    return hit;
}

} // namespace Korvale::Engine
