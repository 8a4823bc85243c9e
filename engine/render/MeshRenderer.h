#pragma once

// A drawable mesh: shared geometry drawn with a shared material, per-object property overrides and
// a sorting order within its render queue.

#include "engine/render/Drawable.h"
#include "engine/render/Mesh.h"

#include <memory>

namespace Korvale::Engine
{

class MeshRenderer final : public Drawable
{
public:
    void SetMesh(std::shared_ptr<Mesh> newMesh) { mesh = std::move(newMesh); }
    const std::shared_ptr<Mesh>& GetMesh() const { return mesh; }

    const Mesh* PrepareMesh(const ViewInfo&) override { return mesh.get(); }

private:
    std::shared_ptr<Mesh> mesh;
};

} // namespace Korvale::Engine
