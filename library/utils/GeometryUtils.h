#pragma once

// Builds the flat meshes the staves and the planet are drawn with.

#include "engine/core/Vector.h"

#include <memory>

namespace Korvale::Engine
{
class Gradient;
class Mesh;
} // namespace Korvale::Engine

namespace Korvale::Library::Utils
{

class GeometryUtils
{
public:
    // A closed flat ring of `n` segments in the plane z = 0, with spoke i at i * 360 / n degrees
    // (0 up, counter-clockwise). Vertex 2i is the inner and 2i + 1 the outer end of spoke i. With
    // `generateUV`, u alternates 0, 1 from spoke to spoke and v is 0 inside, 1 outside. With
    // `initColors`, the inner and outer colours are given to their vertices, each multiplied by
    // `geometryColorGradient` at i / n when a gradient is given. The caller owns the mesh.
    static std::unique_ptr<Engine::Mesh>
    CreateNgonMesh(int n, float innerVertexDistance, float outerVertexDistance,
                   const Engine::Gradient* geometryColorGradient, Engine::Color innerVertexColor,
                   Engine::Color outerVertexColor, bool generateUV, bool initColors);
};

} // namespace Korvale::Library::Utils
