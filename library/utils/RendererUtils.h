#pragma once

// The material property names the game's shaders read, and the setters that write them into a set
// of per-object overrides, so that drawables keep sharing their materials.

#include "engine/core/Vector.h"

#include <string_view>

namespace Korvale::Engine
{
class MaterialPropertyBlock;
class Drawable;
} // namespace Korvale::Engine

namespace Korvale::Library::Utils
{

class RendererUtils
{
public:
    static constexpr std::string_view COLOR_IDENTIFIER = "_Color";
    static constexpr std::string_view OUTLINE_COLOR_IDENTIFIER = "_OutlineColor";
    static constexpr std::string_view OBJ_SCALE_IDENTIFIER = "_ObjectScale";
    static constexpr std::string_view OUTLINE_WIDTH_IDENTIFIER = "_Outline";
    static constexpr std::string_view MAIN_TEX_ST_IDENTIFIER = "_MainTex_ST";

    // Reads the drawable's overrides into `propBlock`, sets "_Color" and writes them back, so the
    // drawable's other overrides survive. `propBlock` is the caller's reusable scratch set.
    static void SetColor(Engine::Color color, Engine::MaterialPropertyBlock& propBlock,
                         Engine::Drawable& renderer);
    static void SetMaterialPropertyColor(Engine::Color color, Engine::MaterialPropertyBlock& propBlock);
    static void SetMaterialPropertyOutlineColor(Engine::Color color,
                                                Engine::MaterialPropertyBlock& propBlock);
    // Written as (x, y, z, 1).
    static void SetMaterialPropertyObjectScale(Engine::Vector3 scale,
                                               Engine::MaterialPropertyBlock& propBlock);
    static void SetMaterialPropertyOutlineWidth(float outlineWidth, Engine::MaterialPropertyBlock& propBlock);
    // Texture scale in x and y, offset in z and w.
    static void SetMaterialPropertyMainTexST(Engine::Vector4 mainTexST,
                                             Engine::MaterialPropertyBlock& propBlock);
};

} // namespace Korvale::Library::Utils
