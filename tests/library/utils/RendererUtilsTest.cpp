/*
 * Checks that each RendererUtils setter stores its value in a property block under the name the
 * shaders look up, and that writing a property again replaces it instead of adding another.
 */
#include "library/utils/RendererUtils.h"

#include "engine/render/MaterialPropertyBlock.h"

#include <gtest/gtest.h>

namespace
{

using Korvale::Engine::Color;
using Korvale::Engine::MaterialPropertyBlock;
using Korvale::Engine::Vector4;
using Korvale::Library::Utils::RendererUtils;

TEST(RendererUtils, WritesTheNamesTheShadersRead)
{
    MaterialPropertyBlock block;
    RendererUtils::SetMaterialPropertyColor({1, 0, 0, 1}, block);
    RendererUtils::SetMaterialPropertyOutlineColor({0, 1, 0, 1}, block);
    RendererUtils::SetMaterialPropertyObjectScale({2, 3, 4}, block);
    RendererUtils::SetMaterialPropertyOutlineWidth(0.25F, block);
    RendererUtils::SetMaterialPropertyMainTexST({2, 1, 0.5F, 0}, block);

    EXPECT_EQ(block.GetColor("_Color"), (Color{1, 0, 0, 1}));
    EXPECT_EQ(block.GetColor("_OutlineColor"), (Color{0, 1, 0, 1}));
    // The three-component scale is stored as a four-component vector whose w is filled with 1.
    EXPECT_EQ(block.GetVector("_ObjectScale"), (Vector4{2, 3, 4, 1}));
    EXPECT_EQ(block.GetFloat("_Outline"), 0.25F);
    EXPECT_EQ(block.GetVector("_MainTex_ST"), (Vector4{2, 1, 0.5F, 0}));
    // Five setters with five different names leave five entries; a setter writing to another's
    // name would lower the count.
    EXPECT_EQ(block.Properties().size(), 5U);

    RendererUtils::SetMaterialPropertyColor({0, 0, 1, 1}, block);
    EXPECT_EQ(block.Properties().size(), 5U) << "a second write reuses the property";
}

} // namespace
