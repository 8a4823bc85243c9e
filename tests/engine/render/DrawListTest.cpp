#include "engine/render/DrawList.h"

#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Scene.h"
#include "support/HeadlessEngine.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace Korvale::Engine
{
namespace
{

// A scene with a camera looking along +Z from the origin; drawables are added by each test.
class DrawListTest : public ::testing::Test
{
protected:
    DrawListTest()
        : scene(engine.OpenScene("Draw", [](Scene& s) { s.CreateObject("Camera").AddComponent<Camera>(); }))
    {
    }

    MeshRenderer& AddDrawable(const std::string& name, float depth,
                              std::shared_ptr<Material> material = nullptr)
    {
        SceneObject& object = scene.CreateObject(name);
        object.GetTransform().SetLocalPosition({0, 0, depth});
        auto& renderer = object.AddComponent<MeshRenderer>();
        renderer.SetMesh(quad);
        renderer.SetMaterial(std::move(material));
        return renderer;
    }

    // Names of the drawn objects of the first camera, in drawing order.
    std::vector<std::string> DrawOrder()
    {
        engine.RunFrame();
        const DrawList& list = engine.Host().Renderer().LastDrawList();
        std::vector<std::string> names;
        for (const DrawItem& item : list.Items(list.Passes().front()))
        {
            names.push_back(item.drawable->Owner().Name());
        }
        return names;
    }

    Testing::HeadlessEngine engine;
    Scene& scene;
    std::shared_ptr<Mesh> quad = Mesh::CreateQuad();
};

TEST_F(DrawListTest, QueuesComeFirstThenSortingOrderThenDepth)
{
    const auto opaque = std::make_shared<Material>("Opaque", "Lit", Material::QUEUE_OPAQUE);
    const auto transparent = std::make_shared<Material>("Glass", "Unlit", Material::QUEUE_TRANSPARENT);
    AddDrawable("near glass", 5, transparent);
    AddDrawable("far glass", 20, transparent);
    AddDrawable("far opaque", 20, opaque);
    AddDrawable("near opaque", 5, opaque);
    AddDrawable("glass on top", 1, transparent).SetSortingOrder(3);
    AddDrawable("background", 50, opaque).SetRenderQueue(Material::QUEUE_BACKGROUND);

    EXPECT_EQ(DrawOrder(), (std::vector<std::string>{"background", "near opaque", "far opaque", "far glass",
                                                     "near glass", "glass on top"}));
}

TEST_F(DrawListTest, ADrawableQueueOverridesItsMaterialsAndEqualItemsKeepSceneOrder)
{
    const auto transparent = std::make_shared<Material>("Glass", "Unlit", Material::QUEUE_TRANSPARENT);
    AddDrawable("first", 10, transparent);
    AddDrawable("second", 10, transparent);
    AddDrawable("overlay", 10, transparent).SetRenderQueue(Material::QUEUE_OVERLAY);
    AddDrawable("third", 10, transparent);

    EXPECT_EQ(DrawOrder(), (std::vector<std::string>{"first", "second", "third", "overlay"}));
}

TEST_F(DrawListTest, HiddenObjectsDisabledDrawablesAndEmptyMeshesAreNotDrawn)
{
    AddDrawable("shown", 10);
    AddDrawable("hidden", 10).Owner().SetActive(false);
    AddDrawable("disabled", 10).SetEnabled(false);
    AddDrawable("empty", 10).SetMesh(std::make_shared<Mesh>());
    SceneObject& parent = scene.CreateObject("hidden parent");
    parent.SetActive(false);
    parent.CreateChild("child of hidden").AddComponent<MeshRenderer>().SetMesh(quad);

    EXPECT_EQ(DrawOrder(), std::vector<std::string>{"shown"});
}

TEST_F(DrawListTest, DrawablesShareTheirMaterialAndBringTheirOwnOverrides)
{
    const auto shared = std::make_shared<Material>("Shared", "Lit");
    shared->Properties().SetColor("_Color", {0, 1, 0, 1});
    AddDrawable("plain", 10, shared);
    MaterialPropertyBlock block;
    block.SetColor("_Color", {1, 0, 0, 1});
    AddDrawable("overridden", 11, shared).SetPropertyBlock(block);
    AddDrawable("no material", 12);

    engine.RunFrame();
    const DrawList& list = engine.Host().Renderer().LastDrawList();
    const auto items = list.Items(list.Passes().front());
    ASSERT_EQ(items.size(), 3U);
    EXPECT_EQ(items[0].material, shared.get());
    EXPECT_EQ(items[0].overrides, nullptr);
    EXPECT_EQ(items[1].material, shared.get());
    ASSERT_NE(items[1].overrides, nullptr);
    EXPECT_EQ(items[1].overrides->GetColor("_Color"), (Color{1, 0, 0, 1}));
    EXPECT_EQ(shared->Properties().GetColor("_Color"), (Color{0, 1, 0, 1}));
    EXPECT_EQ(items[2].material->ShaderName(), "Lit");
}

TEST_F(DrawListTest, CamerasDrawInDepthOrderAndTheLightAndAmbientAreTheScenes)
{
    auto& second = scene.CreateObject("Second Camera").AddComponent<Camera>();
    second.SetDepth(-1);
    SceneObject& lightObject = scene.CreateObject("Light");
    lightObject.GetTransform().SetLocalRotation(Quaternion::AngleAxis(90, {0, 1, 0}));
    lightObject.AddComponent<Light>().SetIntensity(0.5F);

    engine.RunFrame();
    const DrawList& list = engine.Host().Renderer().LastDrawList();
    ASSERT_EQ(list.Passes().size(), 2U);
    EXPECT_EQ(list.Passes()[0].camera, &second);
    EXPECT_TRUE(list.HasLight());
    EXPECT_NEAR(list.LightDirection().x, 1.0F, 1e-5F);
    EXPECT_EQ(list.LightColor(), (Color{0.5F, 0.5F, 0.5F, 1}));
    EXPECT_EQ(list.AmbientColor(), RenderSettings::DEFAULT_AMBIENT);
}

} // namespace
} // namespace Korvale::Engine
