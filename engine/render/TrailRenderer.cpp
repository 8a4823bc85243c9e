/*
 * Keeps the object's recent positions in a ring of fixed size and turns them into a strip of quads
 * for whichever view asks. Simulate ages the points, drops the expired ones and then records the
 * owner's position; PrepareMesh reads the same ring and rebuilds the mesh from nothing on each
 * call. Indices passed to At count from the oldest point, so first and count alone decide which
 * slots are live.
 */
#include "engine/render/TrailRenderer.h"

#include "engine/scene/SceneObject.h"

#include <algorithm>

namespace Korvale::Engine
{

TrailRenderer::TrailRenderer()
    : points(MAX_POINTS)
{
    // The ribbon has a vertex pair per point plus the head's.
    const std::size_t pairs = MAX_POINTS + 1;
    mesh.Vertices().reserve(pairs * 2);
    mesh.Colors().reserve(pairs * 2);
    mesh.TextureCoordinates().reserve(pairs * 2);
    mesh.Normals().reserve(pairs * 2);
    mesh.Indices().reserve(pairs * 6);
}

void TrailRenderer::SetEmitting(bool value)
{
    emitting = value;
}

void TrailRenderer::Clear()
{
    first = 0;
    count = 0;
}

Vector3 TrailRenderer::PointPosition(std::size_t index) const
{
    return index < count ? At(index).position : Vector3{};
}

void TrailRenderer::Push(Vector3 position)
{
    if (count == MAX_POINTS)
    {
        // Dropping the oldest point frees the very slot the new one takes: with first 0 and count
        // 512, first becomes 1, count 511, and At(511) is slot 0.
        first = (first + 1) % MAX_POINTS;
        --count;
    }
    Point& point = At(count);
    point.position = position;
    point.age = 0.0F;
    ++count;
}

void TrailRenderer::Simulate(float deltaTime)
{
    for (std::size_t i = 0; i < count; ++i)
    {
        At(i).age += deltaTime;
    }
    // Points are stored oldest first, so expiry only has to look at the front.
    while (count > 0 && At(0).age >= time)
    {
        first = (first + 1) % MAX_POINTS;
        --count;
    }
    // Ageing and expiry come before this return, so a stopped trail still fades out.
    if (!emitting)
    {
        return;
    }
    const Vector3 here = Owner().GetTransform().Position();
    if (count == 0 || Vector3::Distance(At(count - 1).position, here) >= minVertexDistance)
    {
        Push(here);
    }
}

const Mesh* TrailRenderer::PrepareMesh(const ViewInfo& view)
{
    mesh.Clear();
    // While emitting, the head follows the object between recorded points.
    const Vector3 head = Owner().GetTransform().Position();
    // The head is left out when it coincides with the newest point, which would add a segment of
    // no length.
    const bool withHead = emitting && count > 0 && At(count - 1).position != head;
    const std::size_t total = count + (withHead ? 1 : 0);
    if (total < 2)
    {
        return nullptr;
    }
    const auto positionAt = [&](std::size_t i)
    {
        return i < count ? At(i).position : head;
    };
    const auto ageAt = [&](std::size_t i)
    {
        return i < count ? At(i).age : 0.0F;
    };
    for (std::size_t i = 0; i < total; ++i)
    {
        const Vector3 position = positionAt(i);
        // An end point stands in for its own missing neighbour, so the direction there comes from
        // one segment instead of two.
        const Vector3 previous = positionAt(i > 0 ? i - 1 : i);
        const Vector3 next = positionAt(i + 1 < total ? i + 1 : i);
        Vector3 along = (next - previous).Normalized();
        if (along == Vector3{})
        {
            along = view.up;
        }
        // The side is perpendicular to both the path and the line to the camera; it vanishes when
        // the trail runs straight along that line.
        Vector3 side = Vector3::Cross(along, (view.position - position).Normalized()).Normalized();
        if (side == Vector3{})
        {
            side = view.right;
        }
        const float relative = time > 0.0F ? std::clamp(ageAt(i) / time, 0.0F, 1.0F) : 1.0F;
        const float halfWidth = width * 0.5F * (widthCurve ? widthCurve->Evaluate(relative) : 1.0F);
        const Color color = gradient.Evaluate(relative);
        mesh.Vertices().push_back(position - side * halfWidth);
        mesh.Vertices().push_back(position + side * halfWidth);
        mesh.Colors().push_back(color);
        mesh.Colors().push_back(color);
        // Here u runs from 0 at the oldest point to 1 at the newest, the opposite way to relative.
        const float u = static_cast<float>(i) / static_cast<float>(total - 1);
        mesh.TextureCoordinates().push_back({u, 0});
        mesh.TextureCoordinates().push_back({u, 1});
        mesh.Normals().push_back(-view.forward);
        mesh.Normals().push_back(-view.forward);
        if (i > 0)
        {
            const auto base = static_cast<std::uint32_t>(2 * (i - 1));
            // Two triangles join the previous pair to this one: for i = 2 the base is 2, giving 2,
            // 3, 5 and 2, 5, 4.
            mesh.Indices().insert(mesh.Indices().end(), {base, base + 1, base + 3, base, base + 3, base + 2});
        }
    }
    return &mesh;
}

} // namespace Korvale::Engine
