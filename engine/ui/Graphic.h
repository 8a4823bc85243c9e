#pragma once

// A widget that draws: a colour (times a tint that buttons use for their press states), an optional
// material of its own, and whether it takes touches. Its geometry is rebuilt only when its
// rectangle or looks change.

#include "engine/render/Mesh.h"
#include "engine/ui/Widget.h"

#include <memory>

namespace Korvale::Engine
{

class Material;
class Texture;

class Graphic : public Widget
{
public:
    Color GetColor() const { return color; }
    void SetColor(Color value);
    // Multiplies the colour; the graphic's own colour stays as it was set.
    Color Tint() const { return tint; }
    void SetTint(Color value);
    // None draws with the user interface's default look (unlit, blended, over everything).
    void SetMaterial(std::shared_ptr<Material> value) { material = std::move(value); }
    const std::shared_ptr<Material>& GetMaterial() const { return material; }
    bool IsRaycastTarget() const { return raycastTarget; }
    void SetRaycastTarget(bool value) { raycastTarget = value; }
    bool IsEnabled() const { return enabled; }
    void SetEnabled(bool value) { enabled = value; }

    // This frame's geometry for the rectangle, in the widget's own units; none draws nothing.
    // `pixelsPerUnit` is how many screen pixels one of those units covers, 0 when the frame is not
    // shown in pixels.
    const Mesh* PrepareMesh(const UiRect& rect, float pixelsPerUnit = 0.0F);
    virtual const Texture* MainTexture() const { return nullptr; }

protected:
    // Fills the emptied mesh for the rectangle with vertices of colour `color`.
    virtual void Populate(Mesh& target, const UiRect& rect, Color vertexColor) = 0;
    // Told the scale before every frame's geometry, for graphics whose pictures depend on it.
    virtual void UpdatePixelScale(float) {}
    void MarkDirty() { dirty = true; }

private:
    Color color{1, 1, 1, 1};
    Color tint{1, 1, 1, 1};
    std::shared_ptr<Material> material;
    bool raycastTarget = true;
    bool enabled = true;
    Mesh mesh;
    bool dirty = true;
    UiRect builtRect;
};

} // namespace Korvale::Engine
