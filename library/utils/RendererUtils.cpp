/*
 * Writes colours, scales and texture transforms into a property block under the names the header
 * fixes. Apart from SetColor, the setters touch only the block they are given, so the caller has
 * to hand it to a drawable for the value to take effect. SetColor makes the whole round trip
 * itself.
 */
#include "library/utils/RendererUtils.h"

#include "engine/render/Drawable.h"
#include "engine/render/MaterialPropertyBlock.h"

namespace Korvale::Library::Utils
{

void RendererUtils::SetColor(Engine::Color color, Engine::MaterialPropertyBlock& propBlock,
                             Engine::Drawable& renderer)
{
    // This has to come first: the block is reused between calls, and writing it back unread would
    // put its earlier contents on this drawable.
    renderer.GetPropertyBlock(propBlock);
    SetMaterialPropertyColor(color, propBlock);
    renderer.SetPropertyBlock(propBlock);
}

void RendererUtils::SetMaterialPropertyColor(Engine::Color color, Engine::MaterialPropertyBlock& propBlock)
{
    propBlock.SetColor(COLOR_IDENTIFIER, color);
}

void RendererUtils::SetMaterialPropertyOutlineColor(Engine::Color color,
                                                    Engine::MaterialPropertyBlock& propBlock)
{
    propBlock.SetColor(OUTLINE_COLOR_IDENTIFIER, color);
}

void RendererUtils::SetMaterialPropertyObjectScale(Engine::Vector3 scale,
                                                   Engine::MaterialPropertyBlock& propBlock)
{
    propBlock.SetVector(OBJ_SCALE_IDENTIFIER, {scale.x, scale.y, scale.z, 1.0F});
}

void RendererUtils::SetMaterialPropertyOutlineWidth(float outlineWidth,
                                                    Engine::MaterialPropertyBlock& propBlock)
{
    propBlock.SetFloat(OUTLINE_WIDTH_IDENTIFIER, outlineWidth);
}

void RendererUtils::SetMaterialPropertyMainTexST(Engine::Vector4 mainTexST,
                                                 Engine::MaterialPropertyBlock& propBlock)
{
    propBlock.SetVector(MAIN_TEX_ST_IDENTIFIER, mainTexST);
}

} // namespace Korvale::Library::Utils
