#include "engine/scene/Transform.h"

#include "engine/scene/Scene.h"
#include "support/HeadlessEngine.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace Korvale::Engine
{
namespace
{

// The world matrix composed afresh from the local values up the parents, the way it is defined.
Matrix4x4 ComposedWorld(const Transform& transform)
{
    return transform.Parent() != nullptr ? ComposedWorld(*transform.Parent()) * transform.LocalMatrix()
                                         : transform.LocalMatrix();
}

// Kept matrices must equal the composed ones bit for bit: game results depend on positions read
// from them, and they must not differ from a run that recomputes everything.
void ExpectKeptWorldIsComposed(const SceneObject& object)
{
    const Matrix4x4 composed = ComposedWorld(object.GetTransform());
    const Matrix4x4& kept = object.GetTransform().LocalToWorldMatrix();
    EXPECT_TRUE(std::equal(std::begin(kept.m), std::end(kept.m), std::begin(composed.m))) << object.Name();
}

class TransformTest : public ::testing::Test
{
protected:
    TransformTest()
        : scene(engine.OpenScene("Transforms", [](Scene&) {}))
    {
    }

    Testing::HeadlessEngine engine;
    Scene& scene;
};

// root ─ arm ─ hand ─ finger, root ─ other, and a second root; every matrix is read before each
// change, so a change that fails to reach an object's kept matrix shows.
TEST_F(TransformTest, KeptWorldMatricesFollowEveryChangeOfTheObjectOrAnAncestor)
{
    SceneObject& root = scene.CreateObject("root");
    SceneObject& arm = root.CreateChild("arm");
    SceneObject& hand = arm.CreateChild("hand");
    SceneObject& finger = hand.CreateChild("finger");
    SceneObject& other = root.CreateChild("other");
    SceneObject& secondRoot = scene.CreateObject("second root");
    arm.GetTransform().SetLocalPosition({1, 0, 0});
    hand.GetTransform().SetLocalPosition({0, 2, 0});
    finger.GetTransform().SetLocalPosition({0, 0, 3});
    const std::vector<const SceneObject*> all{&root, &arm, &hand, &finger, &other, &secondRoot};

    struct Change
    {
        std::string name;
        std::function<void()> apply;
    };
    const std::vector<Change> changes{
        {"root moves",
         [&]
         {
             root.GetTransform().SetLocalPosition({5, -1, 2});
         }},
        {"arm turns",
         [&]
         {
             arm.GetTransform().SetLocalRotation(Quaternion::AngleAxis(30, {0, 0, 1}));
         }},
        {"root turns",
         [&]
         {
             root.GetTransform().SetLocalRotation(Quaternion::AngleAxis(-45, {0, 1, 0}));
         }},
        {"hand scales",
         [&]
         {
             hand.GetTransform().SetLocalScale({2, 0.5F, 1});
         }},
        {"root scales",
         [&]
         {
             root.GetTransform().SetLocalScale({3, 3, 3});
         }},
        {"finger placed in the world",
         [&]
         {
             finger.GetTransform().SetPosition({7, 8, 9});
         }},
        {"hand moves under other",
         [&]
         {
             hand.SetParent(other);
         }},
        {"other moves with hand under it",
         [&]
         {
             other.GetTransform().SetLocalPosition({0, 0, -4});
         }},
        {"arm moves after losing hand",
         [&]
         {
             arm.GetTransform().SetLocalPosition({-2, 0, 0});
         }},
        {"second root moves",
         [&]
         {
             secondRoot.GetTransform().SetLocalPosition({1, 1, 1});
         }},
    };
    for (const Change& change : changes)
    {
        SCOPED_TRACE(change.name);
        for (const SceneObject* object : all)
        {
            static_cast<void>(object->GetTransform().LocalToWorldMatrix());
        }
        change.apply();
        for (const SceneObject* object : all)
        {
            ExpectKeptWorldIsComposed(*object);
        }
    }
}

// A chain of 64 objects with a branch at every level, changed at random places and read at random
// places in between, so that fresh and stale kept matrices mix at every depth.
TEST_F(TransformTest, ADeepHierarchyChangedAndReadInAnyOrderMatchesTheComposedMatrices)
{
    constexpr int DEPTH = 64;
    std::vector<SceneObject*> objects{&scene.CreateObject("level 0")};
    for (int level = 1; level < DEPTH; ++level)
    {
        SceneObject& parent = *objects[static_cast<std::size_t>(2 * (level - 1))];
        objects.push_back(&parent.CreateChild("level " + std::to_string(level)));
        objects.push_back(&parent.CreateChild("branch " + std::to_string(level)));
    }
    std::uint32_t random = 12345;
    auto next = [&random](std::uint32_t below)
    {
        random = random * 1664525U + 1013904223U;
        return (random >> 8) % below;
    };
    const auto count = static_cast<std::uint32_t>(objects.size());
    for (int step = 0; step < 400; ++step)
    {
        SceneObject& changed = *objects[next(count)];
        const float value = static_cast<float>(next(200)) / 100.0F - 1.0F;
        switch (next(3))
        {
        case 0:
            changed.GetTransform().SetLocalPosition({value, 0.1F, -value});
            break;
        case 1:
            changed.GetTransform().SetLocalRotation(Quaternion::AngleAxis(value * 20.0F, {0.3F, 1, 0}));
            break;
        default:
            changed.GetTransform().SetLocalScale({1.0F + value * 0.01F, 1, 1});
            break;
        }
        const SceneObject& read = *objects[next(count)];
        ExpectKeptWorldIsComposed(read);
        if (::testing::Test::HasFailure())
        {
            FAIL() << "step " << step;
        }
    }
    for (const SceneObject* object : objects)
    {
        ExpectKeptWorldIsComposed(*object);
    }
}

} // namespace
} // namespace Korvale::Engine
