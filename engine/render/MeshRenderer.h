#pragma once

// A drawable: a mesh drawn with a shared material, with per-object property overrides and a sorting
// order within the material's render queue.

#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/scene/Component.h"

#include <memory>

namespace Korvale::Engine
{

class MeshRenderer final : public Component
{
public:
    void SetMesh(std::shared_ptr<Mesh> newMesh) { mesh = std::move(newMesh); }
    const std::shared_ptr<Mesh>& GetMesh() const { return mesh; }
    void SetMaterial(std::shared_ptr<Material> newMaterial) { material = std::move(newMaterial); }
    const std::shared_ptr<Material>& GetMaterial() const { return material; }

    // Copies the overrides into `block` (reusing its storage) / replaces them with `block`'s.
    void GetPropertyBlock(MaterialPropertyBlock& block) const { block = overrides; }
    void SetPropertyBlock(const MaterialPropertyBlock& block) { overrides = block; }
    const MaterialPropertyBlock& Overrides() const { return overrides; }

    int SortingOrder() const { return sortingOrder; }
    void SetSortingOrder(int order) { sortingOrder = order; }
    bool IsEnabled() const { return enabled; }
    void SetEnabled(bool isEnabled) { enabled = isEnabled; }

private:
    std::shared_ptr<Mesh> mesh;
    std::shared_ptr<Material> material;
    MaterialPropertyBlock overrides;
    int sortingOrder = 0;
    bool enabled = true;
};

} // namespace Korvale::Engine
