/*
 * Builds a flat ring as an indexed mesh: it checks the arguments, lays down an inner and an outer
 * vertex per spoke, then joins neighbouring spokes with two triangles each. Texture coordinates
 * and colours are optional and are pushed in the same inner, outer order, because entry k of those
 * lists belongs to vertex k. Any change to the vertex order has to be made in all of these loops.
 */
#include "library/utils/GeometryUtils.h"

#include "engine/render/Gradient.h"
#include "engine/render/Mesh.h"
#include "library/utils/Exceptions.h"
#include "library/utils/MathUtils.h"

#include <cstddef>
#include <cstdint>

namespace Korvale::Library::Utils
{

std::unique_ptr<Engine::Mesh>
GeometryUtils::CreateNgonMesh(int n, float innerVertexDistance, float outerVertexDistance,
                              const Engine::Gradient* geometryColorGradient, Engine::Color innerVertexColor,
                              Engine::Color outerVertexColor, bool generateUV, bool initColors)
{
    if (n < 3)
    {
        throw ArgumentOutOfRangeException("n");
    }
    // Written as negations so that a distance that is not a number is refused too.
    if (!(innerVertexDistance > 0.0F))
    {
        throw ArgumentOutOfRangeException("innerVertexDistance");
    }
    // The inner distance was checked first, so a failed comparison here is blamed on the outer
    // one. Equal distances are refused as well, since the ring would have no width.
    if (!(outerVertexDistance > 0.0F) || !(innerVertexDistance < outerVertexDistance))
    {
        throw ArgumentOutOfRangeException("outerVertexDistance");
    }

    auto mesh = std::make_unique<Engine::Mesh>();
    const auto spokes = static_cast<std::size_t>(n);
    auto& vertices = mesh->Vertices();
    auto& indices = mesh->Indices();
    vertices.reserve(2 * spokes);
    indices.reserve(6 * spokes);
    for (std::size_t i = 0; i < spokes; ++i)
    {
        // With n = 4 the angles are 0, 90, 180 and 270. 360 is not produced, so the seam has no
        // doubled vertices.
        const float angle = static_cast<float>(i) * 360.0F / static_cast<float>(n);
        const Engine::Vector2 inner = MathUtils::GetCoordsOnCircle(angle, innerVertexDistance);
        const Engine::Vector2 outer = MathUtils::GetCoordsOnCircle(angle, outerVertexDistance);
        vertices.push_back({inner.x, inner.y, 0.0F});
        vertices.push_back({outer.x, outer.y, 0.0F});
    }
    for (std::size_t i = 0; i < spokes; ++i)
    {
        const auto current = static_cast<std::uint32_t>(2 * i);
        // Spoke 0 takes the last spoke as its predecessor, which closes the ring. With n = 4 that
        // is vertex 6, where i - 1 would wrap round in the unsigned type.
        const auto previous = static_cast<std::uint32_t>(2 * (i > 0 ? i - 1 : spokes - 1));
        // Two triangles fill the segment and wind the same way, so both face the same side. For i
        // = 1 they are 1, 0, 2 and 2, 3, 1.
        indices.insert(indices.end(), {previous + 1, previous, current, current, current + 1, previous + 1});
    }
    if (generateUV)
    {
        auto& uvs = mesh->TextureCoordinates();
        uvs.reserve(2 * spokes);
        for (std::size_t i = 0; i < spokes; ++i)
        {
            const auto u = static_cast<float>(i % 2);
            uvs.push_back({u, 0.0F});
            uvs.push_back({u, 1.0F});
        }
    }
    if (initColors)
    {
        auto& colors = mesh->Colors();
        colors.reserve(2 * spokes);
        for (std::size_t i = 0; i < spokes; ++i)
        {
            if (geometryColorGradient != nullptr)
            {
                // The position runs from 0 to just below 1: with n = 4 it is 0, 0.25, 0.5 and
                // 0.75, so the gradient is not sampled at its end.
                const Engine::Color tint =
                    geometryColorGradient->Evaluate(static_cast<float>(i) / static_cast<float>(n));
                colors.push_back(innerVertexColor * tint);
                colors.push_back(outerVertexColor * tint);
            }
            else
            {
                colors.push_back(innerVertexColor);
                colors.push_back(outerVertexColor);
            }
        }
    }
    mesh->RecalculateBounds();
    return mesh;
}

} // namespace Korvale::Library::Utils
