#include "engine/render/Mesh.h"

#include <algorithm>

namespace Korvale::Engine
{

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
    bounds.extents = (high - low) * 0.5F;
    MarkModified();
}

} // namespace Korvale::Engine
