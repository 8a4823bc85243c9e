/*
 * Builds the mesh of a flat picture and keeps it until something it depends on changes. The
 * setters for colour, mode and size only store values; PrepareMesh compares them with those of the
 * last build and calls Rebuild when one differs. Anything new that shapes the mesh therefore needs
 * its own built value and a place in that comparison.
 */
#include "engine/render/SpriteRenderer.h"

#include "engine/render/Texture.h"

#include <algorithm>
#include <cmath>

namespace Korvale::Engine
{
namespace
{

// A tiled sprite stops adding tiles here, so a tiny tile on a huge area cannot exhaust memory.
constexpr int MAX_TILES_PER_SIDE = 256;

// The corners run bottom left, top left, top right, bottom right, with texture coordinates in the
// same order, and the two triangles share the diagonal from the first corner to the third.
void AddQuad(Mesh& mesh, Vector2 low, Vector2 high, Vector2 uvLow, Vector2 uvHigh, Color color)
{
    const auto base = static_cast<std::uint32_t>(mesh.Vertices().size());
    mesh.Vertices().insert(mesh.Vertices().end(),
                           {{low.x, low.y, 0}, {low.x, high.y, 0}, {high.x, high.y, 0}, {high.x, low.y, 0}});
    mesh.TextureCoordinates().insert(mesh.TextureCoordinates().end(),
                                     {uvLow, {uvLow.x, uvHigh.y}, uvHigh, {uvHigh.x, uvLow.y}});
    mesh.Colors().insert(mesh.Colors().end(), 4, color);
    mesh.Normals().insert(mesh.Normals().end(), 4, Vector3{0, 0, -1});
    mesh.Indices().insert(mesh.Indices().end(), {base, base + 1, base + 2, base, base + 2, base + 3});
}

} // namespace

void SpriteRenderer::SetSprite(std::shared_ptr<const Texture> texture, float unitPixels)
{
    sprite = std::move(texture);
    // Zero or a negative value falls back to the default, which keeps SpriteSize from dividing by
    // zero. At 100, a picture 256 pixels wide measures 2.56 units.
    pixelsPerUnit = unitPixels > 0.0F ? unitPixels : DEFAULT_PIXELS_PER_UNIT;
    built = false;
}

Vector2 SpriteRenderer::SpriteSize() const
{
    if (!sprite)
    {
        return {1, 1};
    }
    return {static_cast<float>(sprite->Width()) / pixelsPerUnit,
            static_cast<float>(sprite->Height()) / pixelsPerUnit};
}

const Mesh* SpriteRenderer::PrepareMesh(const ViewInfo&)
{
    const Vector2 drawn = Size();
    const Vector2 tile = SpriteSize();
    if (!built || drawn != builtSize || tile != builtTile || color != builtColor || drawMode != builtMode)
    {
        Rebuild();
    }
    return &mesh;
}

void SpriteRenderer::Rebuild()
{
    const Vector2 drawn = Size();
    const Vector2 tile = SpriteSize();
    mesh.Clear();
    const Vector2 low{-drawn.x * 0.5F, -drawn.y * 0.5F};
    // A tile without width or height cannot be repeated, and dividing by it below would fail, so
    // it is drawn as one quad.
    if (drawMode == SpriteDrawMode::Simple || tile.x <= 0.0F || tile.y <= 0.0F)
    {
        AddQuad(mesh, low, {drawn.x * 0.5F, drawn.y * 0.5F}, {0, 0}, {1, 1}, color);
    }
    else
    {
        // A width of 2.5 with tiles of 1 needs three columns. The small subtraction absorbs
        // rounding: a ratio of 3.00001 stays at three instead of adding a sliver as a fourth.
        const int columns =
            std::clamp(static_cast<int>(std::ceil(drawn.x / tile.x - 1e-4F)), 1, MAX_TILES_PER_SIDE);
        const int rows =
            std::clamp(static_cast<int>(std::ceil(drawn.y / tile.y - 1e-4F)), 1, MAX_TILES_PER_SIDE);
        for (int row = 0; row < rows; ++row)
        {
            for (int column = 0; column < columns; ++column)
            {
                const Vector2 from{low.x + column * tile.x, low.y + row * tile.y};
                const Vector2 to{std::min(from.x + tile.x, low.x + drawn.x),
                                 std::min(from.y + tile.y, low.y + drawn.y)};
                // A tile cut off by the edge shows only the matching part of the picture: half a
                // tile ends at 0.5 instead of squeezing the whole picture in.
                AddQuad(mesh, from, to, {0, 0}, {(to.x - from.x) / tile.x, (to.y - from.y) / tile.y}, color);
            }
        }
    }
    mesh.RecalculateBounds();
    built = true;
    builtSize = drawn;
    builtTile = tile;
    builtColor = color;
    builtMode = drawMode;
}

} // namespace Korvale::Engine
