/*
 * Builds small scenes, runs frames in a headless engine and reads the draw list the renderer hands
 * back, checking which drawables are in it, in what order and with what values. The list is put
 * together when LastDrawList is called after a frame, not by the frame itself, whereas effects
 * advance with the frames whether or not it is read. One long test applies changes one after
 * another and compares the renderer's list with a newly collected one and with a plain walk of the
 * scene. The last tests use a drawable that counts its calls.
 */
#include "engine/render/DrawList.h"

#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Scene.h"
#include "support/HeadlessEngine.h"

#include <algorithm>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <tuple>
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

    // Returns the renderer so that a test can chain one more setting onto it. A null material is
    // passed on as it is, which makes the list use the default material.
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
        // The frame has to run before the list is read, so each call also moves the engine on by
        // one frame. The fixture's camera provides the pass that front() below needs.
        engine.RunFrame();
        const DrawList& list = engine.Host().Renderer().LastDrawList();
        std::vector<std::string> names;
        for (const DrawItem& item : list.Items(list.Passes().front()))
        {
            names.push_back(item.drawable->Owner().Name());
        }
        return names;
    }

    // Comes before scene, which is bound to what this engine opens in the constructor.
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
    // At depth 50 it is the farthest item, yet its own queue puts it ahead of the opaque ones,
    // which otherwise run near to far, 5 before 20. Glass runs the other way, 20 before 5, so that
    // nearer panes blend over farther ones.
    AddDrawable("background", 50, opaque).SetRenderQueue(Material::QUEUE_BACKGROUND);

    EXPECT_EQ(DrawOrder(), (std::vector<std::string>{"background", "near opaque", "far opaque", "far glass",
                                                     "near glass", "glass on top"}));
}

TEST_F(DrawListTest, ADrawableQueueOverridesItsMaterialsAndEqualItemsKeepSceneOrder)
{
    const auto transparent = std::make_shared<Material>("Glass", "Unlit", Material::QUEUE_TRANSPARENT);
    AddDrawable("first", 10, transparent);
    AddDrawable("second", 10, transparent);
    // Created before third but drawn after it: the queue on the drawable wins over the material's.
    // The others tie on queue, sorting order and depth, so their order of creation decides.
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
    // The child is itself active, so only its parent's state can keep it out.
    parent.CreateChild("child of hidden").AddComponent<MeshRenderer>().SetMesh(quad);

    EXPECT_EQ(DrawOrder(), std::vector<std::string>{"shown"});
}

TEST_F(DrawListTest, DrawablesShareTheirMaterialAndBringTheirOwnOverrides)
{
    const auto shared = std::make_shared<Material>("Shared", "Lit");
    shared->Properties().SetColor("_Color", {0, 1, 0, 1});
    // Depths 10, 11 and 12 put the items in the order they are added here, so the checks below can
    // go by index.
    AddDrawable("plain", 10, shared);
    MaterialPropertyBlock block;
    block.SetColor("_Color", {1, 0, 0, 1});
    // The block replaces the colour for this drawable alone: the item carries red while the shared
    // material still says green.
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
    // The lower depth draws first, so this camera takes pass 0 although the fixture's camera was
    // created earlier.
    second.SetDepth(-1);
    SceneObject& lightObject = scene.CreateObject("Light");
    // A quarter turn about Y swings forward from +Z to +X, hence the light direction's x of 1
    // below.
    lightObject.GetTransform().SetLocalRotation(Quaternion::AngleAxis(90, {0, 1, 0}));
    // Intensity scales the three colour channels to 0.5 and leaves alpha at 1.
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

// The world matrix composed afresh from the local values up the parents.
Matrix4x4 ComposedWorld(const Transform& transform)
{
    // Goes up to the root first and multiplies on the way back, parent on the left, so nothing is
    // taken from a world matrix the engine may keep.
    return transform.Parent() != nullptr ? ComposedWorld(*transform.Parent()) * transform.LocalMatrix()
                                         : transform.LocalMatrix();
}

bool SameMatrix(const Matrix4x4& a, const Matrix4x4& b)
{
    // Compares exactly, with no tolerance, so the engine must multiply the same values in the same
    // order as ComposedWorld; another grouping could differ in the last bits.
    return std::equal(std::begin(a.m), std::end(a.m), std::begin(b.m));
}

// What should be drawn, found the slow way: every mesh renderer, by type, that is enabled, on an
// object shown in the hierarchy, with geometry.
void CollectShown(const SceneObject& object, std::vector<const MeshRenderer*>& shown)
{
    // Leaving here skips the whole subtree, which is why the object's own flag is enough: its
    // parents have been found active on the way down.
    if (!object.IsActiveSelf() || object.IsDestroyed())
    {
        return;
    }
    // The mesh is followed without a null check, so a renderer that is enabled must have one, even
    // if it is empty.
    if (const auto* renderer = object.GetComponent<MeshRenderer>();
        renderer != nullptr && renderer->IsEnabled() && !renderer->GetMesh()->Indices().empty())
    {
        shown.push_back(renderer);
    }
    for (std::size_t i = 0; i < object.ChildCount(); ++i)
    {
        CollectShown(object.Child(i), shown);
    }
}

// Each change is made after a frame whose list was read, then the next frame's list must hold what
// a list built from nothing holds, and every item must stand where its object's local values put it.
TEST_F(DrawListTest, AfterAnyChangeTheListIsTheOneBuiltFromNothing)
{
    const auto glass = std::make_shared<Material>("Glass", "Unlit", Material::QUEUE_TRANSPARENT);
    const auto stone = std::make_shared<Material>("Stone", "Lit");
    SceneObject& left = scene.CreateObject("left");
    SceneObject& right = scene.CreateObject("right");
    right.GetTransform().SetLocalPosition({3, 0, 10});
    std::vector<MeshRenderer*> renderers;
    for (int i = 0; i < 6; ++i)
    {
        // Items 0, 2 and 4 go under left, 1, 3 and 5 under right; 0 and 3 are glass, the rest
        // stone. Item 1, for example, starts at x 3 + 1 = 4 and z 10 + 6 = 16.
        SceneObject& parent = i % 2 == 0 ? left : right;
        SceneObject& object = parent.CreateChild("item " + std::to_string(i));
        object.GetTransform().SetLocalPosition({static_cast<float>(i), 0, static_cast<float>(5 + i)});
        auto& renderer = object.AddComponent<MeshRenderer>();
        renderer.SetMesh(quad);
        renderer.SetMaterial(i % 3 == 0 ? glass : stone);
        renderers.push_back(&renderer);
    }
    // Two levels below right and without a material, so it follows changes to both ancestors and
    // uses the default material.
    SceneObject& nested = renderers[1]->Owner().CreateChild("nested");
    auto& nestedRenderer = nested.AddComponent<MeshRenderer>();
    nestedRenderer.SetMesh(quad);

    struct Change
    {
        std::string name;
        std::function<void()> apply;
    };
    // The changes add up, each starting from the state the last one left, so their order matters.
    // Item 1, for example, is scaled, then moved from right to left, and must then follow left's
    // next move. Item 2 is destroyed only after its last use here, because its pointer in
    // renderers may not be followed afterwards.
    const std::vector<Change> changes{
        {"a drawable is disabled",
         [&]
         {
             renderers[2]->SetEnabled(false);
         }},
        {"it is enabled again",
         [&]
         {
             renderers[2]->SetEnabled(true);
         }},
        {"a parent is hidden",
         [&]
         {
             right.SetActive(false);
         }},
        {"it is shown again",
         [&]
         {
             right.SetActive(true);
         }},
        {"a material changes",
         [&]
         {
             renderers[0]->SetMaterial(stone);
         }},
        {"a material goes",
         [&]
         {
             renderers[4]->SetMaterial(nullptr);
         }},
        {"a mesh changes",
         [&]
         {
             renderers[3]->SetMesh(Mesh::CreateQuad());
         }},
        {"a mesh empties",
         [&]
         {
             renderers[5]->SetMesh(std::make_shared<Mesh>());
         }},
        {"a parent moves",
         [&]
         {
             left.GetTransform().SetLocalPosition({0, 4, 2});
         }},
        {"a parent turns",
         [&]
         {
             right.GetTransform().SetLocalRotation(Quaternion::AngleAxis(40, {0, 1, 0}));
         }},
        {"a child is scaled",
         [&]
         {
             renderers[1]->Owner().GetTransform().SetLocalScale({2, 2, 2});
         }},
        {"an object changes parent",
         [&]
         {
             renderers[1]->Owner().SetParent(left);
         }},
        {"the new parent moves",
         [&]
         {
             left.GetTransform().SetLocalPosition({-3, 0, 1});
         }},
        {"an object is destroyed",
         [&]
         {
             renderers[2]->Owner().Destroy();
         }},
        {"a drawable is added",
         [&]
         {
             AddDrawable("added", 7, glass);
         }},
        {"a sorting order changes",
         [&]
         {
             nestedRenderer.SetSortingOrder(-5);
         }},
    };
    engine.RunFrame();
    // Reading builds the list, so the first change meets one that already exists; the result
    // itself is not needed.
    static_cast<void>(engine.Host().Renderer().LastDrawList());
    for (const Change& change : changes)
    {
        SCOPED_TRACE(change.name);
        change.apply();
        engine.RunFrame();
        const DrawList& list = engine.Host().Renderer().LastDrawList();
        // Has no earlier frame to reuse anything from, so it shows what the renderer's list should
        // hold after the change.
        DrawList fromNothing;
        fromNothing.Collect(engine.Scenes(), engine.Context().input.ScreenSize());

        ASSERT_EQ(list.Passes().size(), 1U);
        ASSERT_EQ(fromNothing.Passes().size(), 1U);
        const auto items = list.Items(list.Passes().front());
        const auto expected = fromNothing.Items(fromNothing.Passes().front());
        ASSERT_EQ(items.size(), expected.size());
        for (std::size_t i = 0; i < items.size(); ++i)
        {
            // Drawables and meshes must be the same objects, while materials are compared by name,
            // so the two lists may hold separate default materials.
            EXPECT_EQ(std::tie(items[i].drawable, items[i].mesh, items[i].material->Name(), items[i].queue,
                               items[i].sortingOrder, items[i].depth),
                      std::tie(expected[i].drawable, expected[i].mesh, expected[i].material->Name(),
                               expected[i].queue, expected[i].sortingOrder, expected[i].depth));
            EXPECT_TRUE(SameMatrix(items[i].model, expected[i].model));
        }

        std::vector<const MeshRenderer*> shown;
        for (std::size_t i = 0; i < scene.RootCount(); ++i)
        {
            CollectShown(scene.Root(i), shown);
        }
        // With equal counts and every item found in shown, nothing is drawn that should not be and
        // nothing is left out.
        ASSERT_EQ(items.size(), shown.size());
        for (const DrawItem& item : items)
        {
            const auto* renderer = dynamic_cast<const MeshRenderer*>(item.drawable);
            ASSERT_NE(renderer, nullptr);
            EXPECT_NE(std::find(shown.begin(), shown.end(), renderer), shown.end());
            EXPECT_EQ(item.mesh, renderer->GetMesh().get());
            if (renderer->GetMaterial())
            {
                EXPECT_EQ(item.material, renderer->GetMaterial().get());
            }
            else
            {
                // Reached by nested throughout and by item 4 once its material has gone.
                EXPECT_EQ(item.material->Name(), "Default-Lit");
            }
            EXPECT_TRUE(SameMatrix(item.model, ComposedWorld(renderer->Owner().GetTransform())))
                << renderer->Owner().Name();
        }
    }
}

// Counts what the renderer asks of it; with effects or, like a plain mesh, without.
class CountingDrawable final : public Drawable
{
public:
    explicit CountingDrawable(bool effects = true)
        : effects(effects)
    {
    }
    // Decides whether the renderer calls Simulate at all, and whether the drawable counts in
    // EffectsInSubtree.
    bool HasEffects() const override { return effects; }
    const Mesh* PrepareMesh(const ViewInfo&) override
    {
        ++prepared;
        return mesh.get();
    }
    void Simulate(float deltaTime) override
    {
        ++simulated;
        simulatedTime += deltaTime;
    }

    bool effects;
    std::shared_ptr<Mesh> mesh = Mesh::CreateQuad();
    int prepared = 0;
    int simulated = 0;
    float simulatedTime = 0.0F;
};

TEST_F(DrawListTest, TheHeadlessRendererAdvancesEffectsEveryFrameAndBuildsTheListOnlyForAReader)
{
    SceneObject& object = scene.CreateObject("effect");
    object.GetTransform().SetLocalPosition({0, 0, 5});
    auto& effect = object.AddComponent<CountingDrawable>();
    auto& hidden = scene.CreateObject("hidden effect").AddComponent<CountingDrawable>();
    hidden.Owner().SetActive(false);
    SceneObject& parent = scene.CreateObject("parent");
    SceneObject& child = parent.CreateChild("child");
    auto& nested = child.AddComponent<CountingDrawable>();
    auto& plain = scene.CreateObject("plain").AddComponent<CountingDrawable>(false);

    engine.RunFrames(3);
    EXPECT_EQ(effect.simulated, 3);
    // Three steps of 1/60 second make 0.05 seconds.
    EXPECT_NEAR(effect.simulatedTime, 3.0F / 60.0F, 1e-6F);
    EXPECT_EQ(effect.prepared, 0);
    EXPECT_EQ(hidden.simulated, 0);
    EXPECT_EQ(nested.simulated, 3);
    EXPECT_EQ(plain.simulated, 0);

    const DrawList& list = engine.Host().Renderer().LastDrawList();
    // A second read of the same frame returns the finished list, so prepared stays at 1, and
    // reading does not advance the effects either.
    static_cast<void>(engine.Host().Renderer().LastDrawList());
    EXPECT_EQ(effect.prepared, 1);
    EXPECT_EQ(effect.simulated, 3);
    ASSERT_EQ(list.Passes().size(), 1U);
    const auto drawn = list.Items(list.Passes().front());
    ASSERT_EQ(drawn.size(), 3U);
    EXPECT_TRUE(std::any_of(drawn.begin(), drawn.end(),
                            [&](const DrawItem& item) { return item.drawable == &effect; }));
    // With these two hidden, effect is the only item left, so front() below must be it.
    plain.Owner().SetActive(false);
    nested.Owner().SetActive(false);

    object.GetTransform().SetLocalPosition({0, 0, 9});
    engine.RunFrame();
    const DrawList& next = engine.Host().Renderer().LastDrawList();
    const auto items = next.Items(next.Passes().front());
    EXPECT_EQ(effect.prepared, 2);
    EXPECT_EQ(effect.simulated, 4);
    ASSERT_EQ(items.size(), 1U);
    // Element 14 is the z of the translation, so the new list has the position set after the first
    // one was read.
    EXPECT_FLOAT_EQ(items.front().model.m[14], 9.0F);
    EXPECT_EQ(engine.Host().Renderer().FramesRendered(), 4);
}

TEST_F(DrawListTest, AnEffectMovedOrDestroyedCountsWhereItIsNow)
{
    SceneObject& first = scene.CreateObject("first");
    SceneObject& second = scene.CreateObject("second");
    SceneObject& holder = first.CreateChild("holder");
    auto& effect = holder.CreateChild("effect").AddComponent<CountingDrawable>();
    holder.CreateChild("plain").AddComponent<CountingDrawable>(false);
    // The plain drawable below holder adds nothing, so both levels count 1.
    EXPECT_EQ(first.EffectsInSubtree(), 1U);
    EXPECT_EQ(holder.EffectsInSubtree(), 1U);

    first.SetActive(false);
    engine.RunFrame();
    EXPECT_EQ(effect.simulated, 0);

    // Moving holder takes its count from first to second, and the effect leaves the inactive
    // branch, so the next frame simulates it for the first time.
    holder.SetParent(second);
    EXPECT_EQ(first.EffectsInSubtree(), 0U);
    EXPECT_EQ(second.EffectsInSubtree(), 1U);
    engine.RunFrame();
    EXPECT_EQ(effect.simulated, 1);

    // The effect goes with holder, so its reference must not be used from here on; the count is
    // read after a frame has run.
    holder.Destroy();
    engine.RunFrame();
    EXPECT_EQ(second.EffectsInSubtree(), 0U);
}

} // namespace
} // namespace Korvale::Engine
