/*
 * Gives each mesh an identity and a change counter, derives bounds and normals from its arrays,
 * and builds a quad and a cube. A copy gets a fresh id, while assignment keeps the target's id and
 * raises its version instead. Editing the arrays updates neither bounds nor normals, so callers
 * recalculate them afterwards.
 */
#include "engine/render/Mesh.h"

#include <algorithm>
#include <atomic>

namespace Korvale::Engine
{
namespace
{

std::uint64_t NextMeshId()
{
    // Atomic, so meshes may be created on several threads at once. Relaxed order is enough because
    // only the uniqueness of the number matters.
    static std::atomic<std::uint64_t> next{1};
    return next.fetch_add(1, std::memory_order_relaxed);
}

} // namespace

Mesh::Mesh()
    : id(NextMeshId())
{
}

Mesh::Mesh(const Mesh& other)
    : vertices(other.vertices)
    , indices(other.indices)
    , colors(other.colors)
    , uvs(other.uvs)
    , normals(other.normals)
    , bounds(other.bounds)
    , version(other.version)
    , id(NextMeshId())
{
}

Mesh& Mesh::operator=(const Mesh& other)
{
    vertices = other.vertices;
    indices = other.indices;
    colors = other.colors;
    uvs = other.uvs;
    normals = other.normals;
    bounds = other.bounds;
    // The version counts on from the target's own value. Taking over the other mesh's number could
    // repeat one already seen under this id, and the change would go unnoticed.
    MarkModified();
    return *this;
}

void Mesh::RecalculateBounds()
{
    if (vertices.empty())
    {
        bounds = {};
        return;
    }
    Vector3 low = vertices.front();
    Vector3 high = vertices.front();
    for (const Vector3& v : vertices)
    {
        low = {std::min(low.x, v.x), std::min(low.y, v.y), std::min(low.z, v.z)};
        high = {std::max(high.x, v.x), std::max(high.y, v.y), std::max(high.z, v.z)};
    }
    bounds.center = (low + high) * 0.5F;
    // Extents are half the size: x from -1 to 3 gives centre 1 and extent 2.
    bounds.extents = (high - low) * 0.5F;
    MarkModified();
}

void Mesh::RecalculateNormals()
{
    // Starting from zero keeps repeated calls from adding to the old normals, and gives one normal
    // per vertex.
    normals.assign(vertices.size(), Vector3{});
    // Written as i + 2 so that an empty list does not underflow and one or two leftover indices
    // are ignored.
    for (std::size_t i = 0; i + 2 < indices.size(); i += 3)
    {
        const std::uint32_t a = indices[i];
        const std::uint32_t b = indices[i + 1];
        const std::uint32_t c = indices[i + 2];
        if (a >= vertices.size() || b >= vertices.size() || c >= vertices.size())
        {
            continue;
        }
        // The cross product is twice the triangle's area long, so adding it unnormalized weights
        // each face by area. Its side follows the winding: the quad's first triangle gives (0, 1,
        // 0) x (1, 1, 0) = (0, 0, -1).
        const Vector3 face = Vector3::Cross(vertices[b] - vertices[a], vertices[c] - vertices[a]);
        normals[a] = normals[a] + face;
        normals[b] = normals[b] + face;
        normals[c] = normals[c] + face;
    }
    for (Vector3& normal : normals)
    {
        normal = normal.Normalized();
    }
    MarkModified();
}

// The bounds keep their last value until RecalculateBounds runs.
void Mesh::Clear()
{
    vertices.clear();
    indices.clear();
    colors.clear();
    uvs.clear();
    normals.clear();
    MarkModified();
}

std::shared_ptr<Mesh> Mesh::CreateQuad()
{
    auto mesh = std::make_shared<Mesh>();
    mesh->vertices = {{-0.5F, -0.5F, 0}, {-0.5F, 0.5F, 0}, {0.5F, 0.5F, 0}, {0.5F, -0.5F, 0}};
    mesh->uvs = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
    mesh->normals.assign(4, Vector3{0, 0, -1});
    mesh->indices = {0, 1, 2, 0, 2, 3};
    mesh->RecalculateBounds();
    return mesh;
}

std::shared_ptr<Mesh> Mesh::CreateCube()
{
    auto mesh = std::make_shared<Mesh>();
    struct Face
    {
        Vector3 normal;
        Vector3 right;
        Vector3 up;
    };
    // In every row right x up is the opposite of the normal. A row that broke this would wind its
    // triangles the other way and be culled on the wrong side.
    const Face faces[] = {
        {{0, 0, -1}, {1, 0, 0}, {0, 1, 0}}, {{0, 0, 1}, {-1, 0, 0}, {0, 1, 0}},
        {{1, 0, 0}, {0, 0, 1}, {0, 1, 0}},  {{-1, 0, 0}, {0, 0, -1}, {0, 1, 0}},
        {{0, 1, 0}, {1, 0, 0}, {0, 0, 1}},  {{0, -1, 0}, {1, 0, 0}, {0, 0, -1}},
    };
    for (const Face& face : faces)
    {
        // Corners are not shared between faces, since each needs its own normal: 24 vertices in
        // all. The second face starts at 4 and uses 4, 5, 6 and 4, 6, 7.
        const auto base = static_cast<std::uint32_t>(mesh->vertices.size());
        const Vector3 centre = face.normal * 0.5F;
        const Vector3 r = face.right * 0.5F;
        const Vector3 u = face.up * 0.5F;
        mesh->vertices.insert(mesh->vertices.end(),
                              {centre - r - u, centre - r + u, centre + r + u, centre + r - u});
        mesh->uvs.insert(mesh->uvs.end(), {{0, 0}, {0, 1}, {1, 1}, {1, 0}});
        mesh->normals.insert(mesh->normals.end(), 4, face.normal);
        mesh->indices.insert(mesh->indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    }
    mesh->RecalculateBounds();
    return mesh;
}

} // namespace Korvale::Engine
