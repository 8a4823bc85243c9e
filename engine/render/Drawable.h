#pragma once

// Base of everything the renderer draws in the world (meshes, sprites, trails, particles): a shared
// material, per-object property overrides by name, a sorting order and an optional render queue of
// its own. The renderer asks each shown drawable for this frame's geometry.

#include "engine/core/Vector.h"
#include "engine/render/Material.h"
#include "engine/scene/Component.h"

#include <memory>

namespace Korvale::Engine
{

class Mesh;
class Texture;

// Where the camera that is about to draw stands, for geometry that faces it.
struct ViewInfo
{
    Vector3 position;
    Vector3 right{1, 0, 0};
    Vector3 up{0, 1, 0};
    Vector3 forward{0, 0, 1};
};

// The look a drawable gets when it has no material of its own.
enum class DefaultLook
{
    // Lit by the scene's light, opaque.
    Lit,
    // Unlit and blended by alpha, in the transparent queue.
    Transparent,
};

class Drawable : public Component
{
public:
    static constexpr int USE_MATERIAL_QUEUE = -1;

    Drawable()
        : Component(ComponentKind::Drawable)
    {
    }

    // The shared material; none draws with the drawable's default look.
    void SetMaterial(std::shared_ptr<Material> newMaterial) { material = std::move(newMaterial); }
    const std::shared_ptr<Material>& GetMaterial() const { return material; }

    // Copies the overrides into `block` (reusing its storage) / replaces them with `block`'s.
    void GetPropertyBlock(MaterialPropertyBlock& block) const { block = overrides; }
    void SetPropertyBlock(const MaterialPropertyBlock& block) { overrides = block; }
    const MaterialPropertyBlock& Overrides() const { return overrides; }
    MaterialPropertyBlock& MutableOverrides() { return overrides; }

    // Within one render queue, lower orders draw first (and so appear below).
    int SortingOrder() const { return sortingOrder; }
    void SetSortingOrder(int order) { sortingOrder = order; }
    // A queue of this drawable's own, or USE_MATERIAL_QUEUE for its material's.
    int RenderQueueOverride() const { return renderQueue; }
    void SetRenderQueue(int queue) { renderQueue = queue; }
    int EffectiveRenderQueue() const;

    bool IsEnabled() const { return enabled; }
    void SetEnabled(bool isEnabled) { enabled = isEnabled; }

    // The renderer's side: this frame's geometry for a view, or none to draw nothing. Vertices are
    // in the object's space unless HasWorldSpaceVertices.
    virtual const Mesh* PrepareMesh(const ViewInfo& view) = 0;
    virtual bool HasWorldSpaceVertices() const { return false; }
    // True when the geometry turns to face the camera, so each camera asks again.
    virtual bool FacesCamera() const { return false; }
    // Effects advance here once per drawn frame by the scene's scaled frame time.
    virtual void Simulate(float deltaTime) { static_cast<void>(deltaTime); }
    // The renderers call Simulate only where HasEffects is true.
    // The texture drawn as "_MainTex" when neither the overrides nor the material give one.
    virtual const Texture* MainTexture() const { return nullptr; }
    virtual DefaultLook Look() const { return DefaultLook::Lit; }

private:
    std::shared_ptr<Material> material;
    MaterialPropertyBlock overrides;
    int sortingOrder = 0;
    int renderQueue = USE_MATERIAL_QUEUE;
    bool enabled = true;
};

} // namespace Korvale::Engine
