#pragma once

// One draw of the frame: a mesh with its material, its per-object overrides and where it stands.
// The frame's draw list is made of these, sorted into drawing order.

#include "engine/core/Vector.h"

#include <cstdint>

namespace Korvale::Engine
{

class Material;
class MaterialPropertyBlock;
class Mesh;
class Texture;
class Drawable;

struct DrawItem
{
    const Mesh* mesh = nullptr;
    // Never none: drawables without a material get their default look's.
    const Material* material = nullptr;
    const MaterialPropertyBlock* overrides = nullptr;
    // "_MainTex" when neither the overrides nor the material set it.
    const Texture* mainTexture = nullptr;
    Matrix4x4 model;
    int queue = 0;
    int sortingOrder = 0;
    // Distance along the camera's view axis; transparent items draw far to near.
    float depth = 0.0F;
    // The order of discovery, which settles every other tie.
    std::uint32_t sequence = 0;
    // The world drawable it came from; none for user-interface graphics.
    const Drawable* drawable = nullptr;
};

} // namespace Korvale::Engine
