/*
 * Builds an image's mesh: one quad when it is simple or full, a narrower or lower quad for a
 * straight fill, and a fan of triangles around the centre for a radial one. The setters mark the
 * mesh dirty only on a real change, and the next PrepareMesh then calls Populate.
 */
#include "engine/ui/Image.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace Korvale::Engine
{
namespace
{

// Segments of a full turn for radial fills.
constexpr int RADIAL_SEGMENTS = 64;

// Texture coordinates come from the place within the whole rectangle, so a partial fill crops the
// picture instead of squeezing it: x 50 in a rectangle from 0 to 200 gives 0.25. A rectangle
// without width or height gives 0.
void AddVertex(Mesh& mesh, Vector2 position, const UiRect& rect, Color color)
{
    const Vector2 size = rect.Size();
    mesh.Vertices().push_back({position.x, position.y, 0});
    mesh.TextureCoordinates().push_back({size.x != 0.0F ? (position.x - rect.min.x) / size.x : 0.0F,
                                         size.y != 0.0F ? (position.y - rect.min.y) / size.y : 0.0F});
    mesh.Colors().push_back(color);
    mesh.Normals().push_back({0, 0, -1});
}

void AddQuad(Mesh& mesh, Vector2 low, Vector2 high, const UiRect& rect, Color color)
{
    const auto base = static_cast<std::uint32_t>(mesh.Vertices().size());
    AddVertex(mesh, low, rect, color);
    AddVertex(mesh, {low.x, high.y}, rect, color);
    AddVertex(mesh, high, rect, color);
    AddVertex(mesh, {high.x, low.y}, rect, color);
    mesh.Indices().insert(mesh.Indices().end(), {base, base + 1, base + 2, base, base + 2, base + 3});
}

// The point where a ray from the rectangle's centre at `angle` (clockwise from up) leaves it.
Vector2 EdgePoint(const UiRect& rect, float angle)
{
    const Vector2 centre = rect.Center();
    const Vector2 half = rect.Size() * 0.5F;
    const Vector2 direction{std::sin(angle), std::cos(angle)};
    // The nearer side stops the ray. With half sizes 100 and 50 at 45 degrees, the sides lie about
    // 141 and 71 away, so it leaves through the top at 50, 50 from the centre.
    const float tx = std::abs(direction.x) > 1e-6F ? half.x / std::abs(direction.x) : 1e30F;
    const float ty = std::abs(direction.y) > 1e-6F ? half.y / std::abs(direction.y) : 1e30F;
    const float t = std::min(tx, ty);
    return centre + direction * t;
}

} // namespace

void Image::SetTexture(std::shared_ptr<const Texture> value)
{
    // The mesh does not depend on the texture, which is read anew through MainTexture, so nothing
    // is marked dirty.
    texture = std::move(value);
}

void Image::SetType(ImageType value)
{
    if (value != type)
    {
        type = value;
        MarkDirty();
    }
}

void Image::SetFillMethod(FillMethod value)
{
    if (value != fillMethod)
    {
        fillMethod = value;
        MarkDirty();
    }
}

void Image::SetFillReversed(bool value)
{
    if (value != fillReversed)
    {
        fillReversed = value;
        MarkDirty();
    }
}

void Image::SetFillAmount(float value)
{
    // NaN would differ from itself and dirty the mesh on each call; it becomes 0, as does either
    // infinity.
    const float clamped = std::isfinite(value) ? std::clamp(value, 0.0F, 1.0F) : 0.0F;
    if (clamped != fillAmount)
    {
        fillAmount = clamped;
        MarkDirty();
    }
}

void Image::Populate(Mesh& target, const UiRect& rect, Color vertexColor)
{
    if (type == ImageType::Simple || fillAmount >= 1.0F)
    {
        AddQuad(target, rect.min, rect.max, rect, vertexColor);
        return;
    }
    if (fillAmount <= 0.0F)
    {
        return;
    }
    const Vector2 size = rect.Size();
    switch (fillMethod)
    {
    case FillMethod::Horizontal:
        if (fillReversed)
        {
            AddQuad(target, {rect.max.x - size.x * fillAmount, rect.min.y}, rect.max, rect, vertexColor);
        }
        else
        {
            AddQuad(target, rect.min, {rect.min.x + size.x * fillAmount, rect.max.y}, rect, vertexColor);
        }
        return;
    case FillMethod::Vertical:
        if (fillReversed)
        {
            AddQuad(target, {rect.min.x, rect.max.y - size.y * fillAmount}, rect.max, rect, vertexColor);
        }
        else
        {
            AddQuad(target, rect.min, {rect.max.x, rect.min.y + size.y * fillAmount}, rect, vertexColor);
        }
        return;
    case FillMethod::Radial360:
    {
        const float turn = 2.0F * std::numbers::pi_v<float> * fillAmount * (fillReversed ? -1.0F : 1.0F);
        // A quarter fill gets 16 segments and 17 edge points; a fill of 0.01 still gets one
        // segment, which also keeps the division below from meeting zero.
        const int segments = std::max(1, static_cast<int>(std::ceil(RADIAL_SEGMENTS * fillAmount)));
        AddVertex(target, rect.Center(), rect, vertexColor);
        for (int i = 0; i <= segments; ++i)
        {
            AddVertex(target, EdgePoint(rect, turn * static_cast<float>(i) / static_cast<float>(segments)),
                      rect, vertexColor);
        }
        for (int i = 0; i < segments; ++i)
        {
            // Index 0 is the centre only because PrepareMesh empties the mesh before it calls
            // Populate.
            target.Indices().insert(target.Indices().end(), {0U, static_cast<std::uint32_t>(i + 1),
                                                             static_cast<std::uint32_t>(i + 2)});
        }
        return;
    }
    }
}

} // namespace Korvale::Engine
