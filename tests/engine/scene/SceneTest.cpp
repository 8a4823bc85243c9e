/*
 * Exercises scenes, their object trees and the manager that switches between them, inside a
 * headless engine. Changes to the tree, such as transforms, activity and parents, show at once,
 * while destroyed objects are removed and requested scenes are opened only when a frame runs. The
 * tests therefore check the state twice, before and after RunFrame. Scene builders run during the
 * switch, and one that throws leaves no active scene unless the failure handler asks for another.
 */
#include "engine/scene/Scene.h"

#include "engine/scene/SceneManager.h"
#include "engine/scene/SceneTemplate.h"
#include "support/HeadlessEngine.h"

#include <gtest/gtest.h>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace Korvale::Engine
{
namespace
{

using Testing::HeadlessEngine;

// The id tells one instance from another, so a test can check which component a search found or
// which builder call made it.
struct Marker final : Component
{
    explicit Marker(int id = 0)
        : id(id)
    {
    }
    int id;
};

// Is not added to an object here, so a search for it must come back empty.
struct Other final : Component
{
};

void ExpectNear(Vector3 actual, Vector3 expected)
{
    // The tolerance is needed because a quarter turn goes through floating-point rotation and does
    // not give exact zeros and ones.
    EXPECT_NEAR(actual.x, expected.x, 1e-5F);
    EXPECT_NEAR(actual.y, expected.y, 1e-5F);
    EXPECT_NEAR(actual.z, expected.z, 1e-5F);
}

class SceneTest : public ::testing::Test
{
protected:
    Scene& Open(SceneManager::SceneBuilder builder = [](Scene&) {})
    {
        return engine.OpenScene("Test", builder);
    }

    HeadlessEngine engine;
};

TEST_F(SceneTest, WorldTransformsComposeParentScaleRotationAndPosition)
{
    Scene& scene = Open();
    SceneObject& parent = scene.CreateObject("Parent");
    parent.GetTransform().SetLocalPosition({10, 0, 0});
    parent.GetTransform().SetLocalRotation(Quaternion::AngleAxis(90, {0, 0, 1}));
    parent.GetTransform().SetLocalScale({2, 2, 2});
    SceneObject& child = parent.CreateChild("Child");
    child.GetTransform().SetLocalPosition({1, 0, 0});

    // The child's (1, 0, 0) is scaled by 2 to (2, 0, 0), turned 90 degrees about z to (0, 2, 0),
    // then moved by the parent's (10, 0, 0) to (10, 2, 0). Another order of these steps would give
    // another point. Right() stays of length 1 despite the scale.
    ExpectNear(child.GetTransform().Position(), {10, 2, 0});
    ExpectNear(child.GetTransform().Right(), {0, 1, 0});

    // The world position is converted back through the parent: the parent's own position becomes
    // the local origin.
    child.GetTransform().SetPosition({10, 0, 0});
    ExpectNear(child.GetTransform().LocalPosition(), {0, 0, 0});
}

TEST_F(SceneTest, HidingAnObjectHidesItsChildrenAndTheirComponentsFromSearches)
{
    Scene& scene = Open();
    SceneObject& root = scene.CreateObject("Root");
    SceneObject& child = root.CreateChild("Child");
    SceneObject& grandChild = child.CreateChild("GrandChild");
    grandChild.AddComponent<Marker>(7);

    EXPECT_EQ(root.GetComponentInChildren<Marker>()->id, 7);
    // GetComponent looks at the object alone, so the marker two levels below is not found.
    EXPECT_EQ(root.GetComponent<Marker>(), nullptr);
    EXPECT_EQ(root.GetComponentInChildren<Other>(), nullptr);

    // Only the middle object is switched off. The grandchild keeps its own flag but counts as
    // inactive through its parent, and searches skip it unless true is passed to include inactive
    // objects.
    child.SetActive(false);
    EXPECT_TRUE(grandChild.IsActiveSelf());
    EXPECT_FALSE(grandChild.IsActiveInHierarchy());
    EXPECT_EQ(root.GetComponentInChildren<Marker>(), nullptr);
    EXPECT_EQ(root.GetComponentInChildren<Marker>(true)->id, 7);
    EXPECT_EQ(scene.FindComponent<Marker>(true)->id, 7);
}

TEST_F(SceneTest, ATemplateMakesAFreshCopyUnderTheGivenParentEachTime)
{
    Scene& scene = Open();
    int built = 0;
    const SceneTemplate note("Note",
                             [&built](SceneObject& root)
                             {
                                 // The counter rises with each build, so ids 1 and 2 below prove
                                 // that the builder ran again for the second copy instead of the
                                 // first being shared.
                                 root.AddComponent<Marker>(++built);
                                 root.CreateChild("Bar");
                             });
    SceneObject& pool = scene.CreateObject("Pool");
    SceneObject& first = note.Instantiate(pool);
    SceneObject& second = note.Instantiate(pool);

    EXPECT_NE(&first, &second);
    EXPECT_EQ(pool.ChildCount(), 2U);
    EXPECT_EQ(first.Name(), "Note");
    EXPECT_EQ(first.Parent(), &pool);
    EXPECT_EQ(first.GetComponent<Marker>()->id, 1);
    EXPECT_EQ(second.GetComponent<Marker>()->id, 2);
    EXPECT_NE(second.FindChild("Bar"), nullptr);
}

TEST_F(SceneTest, AnObjectMovedUnderAnotherParentKeepsItsLocalTransformAndFollowsTheNewParent)
{
    Scene& scene = Open();
    SceneObject& root = scene.CreateObject("Root");
    SceneObject& from = root.CreateChild("From");
    SceneObject& to = root.CreateChild("To");
    to.GetTransform().SetLocalPosition({10, 0, 0});
    // The new parent is switched off before the move, so the moved object must take on the
    // inactive state of its new place.
    to.SetActive(false);
    SceneObject& moved = from.CreateChild("Moved");
    moved.CreateChild("Inner");
    moved.GetTransform().SetLocalPosition({1, 2, 3});

    moved.SetParent(to);

    EXPECT_EQ(moved.Parent(), &to);
    EXPECT_EQ(from.ChildCount(), 0U);
    ASSERT_EQ(to.ChildCount(), 1U);
    EXPECT_EQ(&to.Child(0), &moved);
    // The local (1, 2, 3) is kept and added to the new parent's (10, 0, 0), giving (11, 2, 3). Had
    // the world position been kept, it would still be (1, 2, 3).
    EXPECT_EQ(moved.GetTransform().Position(), (Vector3{11, 2, 3}));
    EXPECT_FALSE(moved.IsActiveInHierarchy());
    EXPECT_NE(moved.FindChild("Inner"), nullptr);

    // An object cannot go under its own child or a deeper descendant, since that would close the
    // tree into a loop. The refused calls leave the parent as it was.
    EXPECT_THROW(moved.SetParent(moved.Child(0)), std::invalid_argument);
    EXPECT_THROW(root.SetParent(to), std::invalid_argument);
    EXPECT_EQ(moved.Parent(), &to);
}

TEST_F(SceneTest, ADestroyedObjectStaysReadableUntilTheEndOfTheFrame)
{
    Scene& scene = Open();
    SceneObject& root = scene.CreateObject("Root");
    SceneObject& child = root.CreateChild("Child");
    child.CreateChild("GrandChild");

    child.Destroy();
    // Destroy marks the whole subtree at once but leaves it attached, so references to it can be
    // read until the frame ends. After RunFrame only the root is used.
    EXPECT_TRUE(child.IsDestroyed());
    EXPECT_TRUE(child.Child(0).IsDestroyed());
    EXPECT_EQ(root.ChildCount(), 1U);

    engine.RunFrame();
    EXPECT_EQ(root.ChildCount(), 0U);
}

TEST_F(SceneTest, LoadingASceneReplacesTheOpenOneAfterTheFrameAndKeepsThePersistentObject)
{
    Scene& first = Open([](Scene& scene) { scene.CreateObject("First"); });
    engine.Scenes().PersistentObject().AddComponent<Marker>(42);
    engine.Scenes().RegisterScene("Second", [](Scene& scene) { scene.CreateObject("Second"); });

    // Some scene time must pass first; otherwise the reset to zero checked below would prove
    // nothing.
    engine.RunFrames(3);
    const float beforeSwitch = engine.Context().clock.TimeSinceSceneLoad();
    const auto changesBefore = engine.Scenes().SceneChanges();
    const auto operation = engine.Scenes().LoadSceneAsync("Second");
    EXPECT_FALSE(operation->IsDone());
    // The old scene stays active until a frame runs. Its reference is used only here, before the
    // switch replaces it.
    EXPECT_EQ(engine.Scenes().ActiveScene(), &first);

    engine.RunFrame();
    ASSERT_TRUE(operation->IsDone());
    EXPECT_TRUE(operation->Succeeded());
    EXPECT_EQ(engine.Scenes().ActiveScene()->Name(), "Second");
    EXPECT_EQ(engine.Scenes().ActiveScene()->Root(0).Name(), "Second");
    EXPECT_EQ(engine.Scenes().PersistentObject().GetComponent<Marker>()->id, 42);
    EXPECT_GT(beforeSwitch, 0.0F);
    EXPECT_EQ(engine.Context().clock.TimeSinceSceneLoad(), 0.0F);
    // The value is only compared for being different. It stays the same while frames run in one
    // scene, and changes both when a scene opens and when one closes.
    EXPECT_NE(engine.Scenes().SceneChanges(), changesBefore);
    const auto changesWhileOpen = engine.Scenes().SceneChanges();
    engine.RunFrames(2);
    EXPECT_EQ(engine.Scenes().SceneChanges(), changesWhileOpen);
    engine.Scenes().CloseActiveScene();
    EXPECT_NE(engine.Scenes().SceneChanges(), changesWhileOpen);
}

TEST_F(SceneTest, ABuilderThatFailsLeavesNoSceneAndALoggedReason)
{
    // A scene is open beforehand to show that the failed build does not leave the old one active.
    Open();
    engine.Scenes().RegisterScene("Broken",
                                  [](Scene& scene)
                                  {
                                      scene.CreateObject("Half");
                                      throw std::runtime_error("tuning value missing");
                                  });
    const auto operation = engine.Scenes().LoadSceneAsync("Broken");
    engine.RunFrame();

    EXPECT_TRUE(operation->IsDone());
    EXPECT_FALSE(operation->Succeeded());
    EXPECT_EQ(engine.Scenes().ActiveScene(), nullptr);
    EXPECT_TRUE(engine.Log().Contains("Unable to build the scene 'Broken': tuning value missing"));
    // A frame without an active scene must also run through.
    engine.RunFrame();
}

TEST_F(SceneTest, TheOwnerIsToldOfAFailedBuildAndItsReplacementOpensInTheSameStep)
{
    Open();
    engine.Scenes().RegisterScene("Broken", [](Scene&) { throw std::runtime_error("tuning value missing"); });
    engine.Scenes().RegisterScene("Fallback", [](Scene& scene) { scene.CreateObject("Message"); });
    std::vector<std::pair<std::string, std::string>> failures;
    engine.Scenes().SetBuildFailureHandler(
        [this, &failures](const std::string& sceneName, const std::string& message)
        {
            failures.emplace_back(sceneName, message);
            EXPECT_EQ(engine.Scenes().ActiveScene(), nullptr);
            // A replacement that failed as well would otherwise ask for itself again from its own
            // failure.
            if (sceneName != "Fallback")
            {
                engine.Scenes().LoadSceneAsync("Fallback");
            }
        });
    const auto operation = engine.Scenes().LoadSceneAsync("Broken");
    // One frame covers both the failed build and the opening of the scene requested from within
    // the handler.
    engine.RunFrame();

    EXPECT_FALSE(operation->Succeeded());
    ASSERT_EQ(failures.size(), 1U);
    EXPECT_EQ(failures[0].first, "Broken");
    EXPECT_EQ(failures[0].second, "tuning value missing");
    ASSERT_NE(engine.Scenes().ActiveScene(), nullptr);
    EXPECT_EQ(engine.Scenes().ActiveScene()->Name(), "Fallback");
    EXPECT_EQ(engine.Scenes().ActiveScene()->Root(0).Name(), "Message");

    // A build that succeeds does not call the handler, so the count stays at 1.
    engine.Scenes().LoadSceneAsync("Fallback");
    engine.RunFrame();
    EXPECT_EQ(failures.size(), 1U);
}

TEST_F(SceneTest, AnUnknownSceneIsRefusedAndALaterRequestReplacesAnEarlierOne)
{
    Open();
    // An unregistered name is refused by the request itself, before a frame runs.
    EXPECT_THROW(engine.Scenes().LoadSceneAsync("Nowhere"), std::invalid_argument);
    engine.Scenes().RegisterScene("A", [](Scene&) {});
    engine.Scenes().RegisterScene("B", [](Scene&) {});
    const auto a = engine.Scenes().LoadSceneAsync("A");
    const auto b = engine.Scenes().LoadSceneAsync("B");
    engine.RunFrame();
    // The replaced request is completed without success instead of being left open, so code
    // waiting on it does not wait forever.
    EXPECT_TRUE(a->IsDone());
    EXPECT_FALSE(a->Succeeded());
    EXPECT_TRUE(b->Succeeded());
    EXPECT_EQ(engine.Scenes().ActiveScene()->Name(), "B");
}

} // namespace
} // namespace Korvale::Engine
