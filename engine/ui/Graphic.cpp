/*
 * Keeps a graphic's mesh and rebuilds it only when its looks or rectangle have changed since the
 * last build.
 */
#include "engine/ui/Graphic.h"

namespace Korvale::Engine
{

void Graphic::SetColor(Color value)
{
    if (value != color)
    {
        color = value;
        dirty = true;
    }
}

void Graphic::SetTint(Color value)
{
    if (value != tint)
    {
        tint = value;
        dirty = true;
    }
}

const Mesh* Graphic::PrepareMesh(const UiRect& rect, float pixelsPerUnit)
{
    // Comes before the test, because an override may mark the graphic dirty, as text does.
    UpdatePixelScale(pixelsPerUnit);
    if (dirty || rect != builtRect)
    {
        mesh.Clear();
        Populate(mesh, rect, color * tint);
        mesh.RecalculateBounds();
        mesh.MarkModified();
        dirty = false;
        builtRect = rect;
    }
    return mesh.Indices().empty() ? nullptr : &mesh;
}

} // namespace Korvale::Engine
