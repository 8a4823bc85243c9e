#pragma once

// Geometry that drawables share: vertices, triangle indices, vertex colours and texture coordinates.
// The arrays are edited in place; MarkModified tells the renderer to upload them again, and editing
// without growing never reallocates.

#include "engine/core/Vector.h"

#include <cstdint>
#include <vector>

namespace Korvale::Engine
{

struct Bounds
{
    Vector3 center;
    Vector3 extents;
};

class Mesh
{
public:
    std::vector<Vector3>& Vertices() { return vertices; }
    const std::vector<Vector3>& Vertices() const { return vertices; }
    std::vector<std::uint32_t>& Indices() { return indices; }
    const std::vector<std::uint32_t>& Indices() const { return indices; }
    std::vector<Color>& Colors() { return colors; }
    const std::vector<Color>& Colors() const { return colors; }
    std::vector<Vector2>& TextureCoordinates() { return uvs; }
    const std::vector<Vector2>& TextureCoordinates() const { return uvs; }

    void RecalculateBounds();
    const Bounds& GetBounds() const { return bounds; }

    void MarkModified() { ++version; }
    // Grows on every modification, so the renderer knows when to upload again.
    std::uint64_t Version() const { return version; }

private:
    std::vector<Vector3> vertices;
    std::vector<std::uint32_t> indices;
    std::vector<Color> colors;
    std::vector<Vector2> uvs;
    Bounds bounds;
    std::uint64_t version = 0;
};

} // namespace Korvale::Engine
