#pragma once

// Geometry that drawables share: vertices, triangle indices, vertex colours, normals and texture
// coordinates. The arrays are edited in place; MarkModified tells the renderer to upload them again,
// and editing without growing never reallocates, here or in the renderer.

#include "engine/core/Vector.h"

#include <cstdint>
#include <memory>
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
    Mesh();
    // A copy has the same arrays and a new identity, so the renderer uploads it on its own.
    Mesh(const Mesh& other);
    Mesh& operator=(const Mesh& other);

    std::vector<Vector3>& Vertices() { return vertices; }
    const std::vector<Vector3>& Vertices() const { return vertices; }
    std::vector<std::uint32_t>& Indices() { return indices; }
    const std::vector<std::uint32_t>& Indices() const { return indices; }
    // Missing colours draw white.
    std::vector<Color>& Colors() { return colors; }
    const std::vector<Color>& Colors() const { return colors; }
    std::vector<Vector2>& TextureCoordinates() { return uvs; }
    const std::vector<Vector2>& TextureCoordinates() const { return uvs; }
    // Missing normals face the camera's default view (towards -Z).
    std::vector<Vector3>& Normals() { return normals; }
    const std::vector<Vector3>& Normals() const { return normals; }

    void RecalculateBounds();
    const Bounds& GetBounds() const { return bounds; }
    // Area-weighted normals of the triangles around each vertex.
    void RecalculateNormals();
    // Empties every array but keeps their storage.
    void Clear();

    void MarkModified() { ++version; }
    // Grows on every modification, so the renderer knows when to upload again.
    std::uint64_t Version() const { return version; }
    // Unique for the life of the process; the renderer keys its buffers by it.
    std::uint64_t Id() const { return id; }

    // A unit square in the XY plane centred on the origin, facing -Z, with texture coordinates.
    static std::shared_ptr<Mesh> CreateQuad();
    // A unit cube centred on the origin with a normal per face.
    static std::shared_ptr<Mesh> CreateCube();

private:
    std::vector<Vector3> vertices;
    std::vector<std::uint32_t> indices;
    std::vector<Color> colors;
    std::vector<Vector2> uvs;
    std::vector<Vector3> normals;
    Bounds bounds;
    std::uint64_t version = 0;
    std::uint64_t id;
};

} // namespace Korvale::Engine
