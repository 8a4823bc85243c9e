/*
 * Checks what renderers rely on in meshes, materials and property blocks, using objects built in
 * memory without an engine. Storage pointers are compared to show that editing does not
 * reallocate, and versions and ids to show that a change or a copy can be noticed.
 */
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"

#include <gtest/gtest.h>

namespace Korvale::Engine
{
namespace
{

TEST(MeshTest, EditingInPlaceWithoutGrowingKeepsTheStorageAndRaisesTheVersion)
{
    const auto mesh = Mesh::CreateQuad();
    const Vector3* storage = mesh->Vertices().data();
    const std::uint64_t version = mesh->Version();

    mesh->Vertices()[2] = {3, 3, 0};
    mesh->Colors().assign(4, Color{1, 0, 0, 1});
    mesh->MarkModified();
    // Clearing drops the elements but has to keep the capacity: the quad had four vertices, so the
    // four inserted next fit into the same storage.
    mesh->Clear();
    mesh->Vertices().insert(mesh->Vertices().end(), 4, Vector3{});

    EXPECT_EQ(mesh->Vertices().data(), storage);
    EXPECT_GT(mesh->Version(), version);
}

TEST(MeshTest, ACopyHasTheSameGeometryAndAnIdentityOfItsOwn)
{
    const auto cube = Mesh::CreateCube();
    const Mesh copy(*cube);

    EXPECT_EQ(copy.Vertices(), cube->Vertices());
    EXPECT_EQ(copy.Indices(), cube->Indices());
    // Equal contents do not mean equal identity; anything kept per id must not mix up the two
    // meshes.
    EXPECT_NE(copy.Id(), cube->Id());
    // Six faces with four corners of their own make 24 vertices, and two triangles per face make 6
    // × 2 × 3 = 36 indices.
    EXPECT_EQ(cube->Vertices().size(), 24U);
    EXPECT_EQ(cube->Indices().size(), 36U);
    EXPECT_EQ(cube->GetBounds().extents, (Vector3{0.5F, 0.5F, 0.5F}));
}

TEST(MeshTest, NormalsFollowTheWindingOfTheTriangles)
{
    Mesh mesh;
    mesh.Vertices() = {{0, 0, 0}, {0, 1, 0}, {1, 0, 0}};
    mesh.Indices() = {0, 1, 2};
    mesh.RecalculateNormals();
    ASSERT_EQ(mesh.Normals().size(), 3U);
    // The cross product of the first two edges from vertex 0, (0, 1, 0) × (1, 0, 0), is (0, 0,
    // -1). Swapping two indices would turn the normal round.
    EXPECT_EQ(mesh.Normals()[0], (Vector3{0, 0, -1}));
}

TEST(MaterialTest, ACopyIsIndependentAndTransparentQueuesBlend)
{
    Material original("Glow", "Unlit", Material::QUEUE_TRANSPARENT);
    original.Properties().SetFloat("_Outline", 0.1F);
    const auto copy = original.Copy();
    copy->Properties().SetFloat("_Outline", 0.5F);
    copy->SetRenderQueue(Material::QUEUE_OVERLAY);

    EXPECT_FLOAT_EQ(original.Properties().GetFloat("_Outline"), 0.1F);
    EXPECT_EQ(original.RenderQueue(), Material::QUEUE_TRANSPARENT);
    // Neither blending nor depth writing was set here: they follow from the queue passed to the
    // constructor.
    EXPECT_EQ(original.Blend(), BlendMode::Alpha);
    EXPECT_FALSE(original.DepthWrite());
    EXPECT_EQ(Material("Solid", "Lit").Blend(), BlendMode::Opaque);
    EXPECT_TRUE(Material("Solid", "Lit").DepthWrite());
}

TEST(MaterialPropertyBlockTest, SettingAnExistingNameReusesItsSlot)
{
    MaterialPropertyBlock block;
    block.SetColor("_Color", {1, 0, 0, 1});
    block.SetVector("_ObjectScale", {1, 2, 3, 1});
    const auto* storage = block.Properties().data();
    block.SetColor("_Color", {0, 0, 1, 1});

    // Setting "_Color" again overwrites its entry, so the block keeps two entries and does not
    // allocate.
    EXPECT_EQ(block.Properties().size(), 2U);
    EXPECT_EQ(block.Properties().data(), storage);
    EXPECT_EQ(block.GetColor("_Color"), (Color{0, 0, 1, 1}));
    // A value of another kind under the name reads as the fallback.
    EXPECT_FLOAT_EQ(block.GetFloat("_Color", 7.0F), 7.0F);
}

} // namespace
} // namespace Korvale::Engine
