/*
 * Tests a pool that clones a template into a fixed number of scene objects, hands them out and
 * takes them back. A small derived pool records the index at which each copy is prepared, and the
 * copies carry that index, so tests can tell by number which object they were given. Creating a
 * pool only stores its settings; Initialize makes the copies, and until then the pool is empty.
 * Tests compare the idle count and the exact failure messages, also after refused calls, to show
 * that a failure leaves the pool unchanged.
 */
#include "library/scene/SceneObjectsReservoir.h"

#include "engine/scene/SceneTemplate.h"
#include "library/utils/Exceptions.h"
#include "support/TestScene.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace
{

using Korvale::Engine::SceneObject;
using Korvale::Engine::SceneTemplate;
using Korvale::Library::Scene::SceneObjectsReservoir;
using Korvale::Library::Utils::ArgumentNullException;
using Korvale::Library::Utils::InvalidOperationException;

class PooledItem final : public Korvale::Engine::Component
{
public:
    // Stays at -1 until the pool prepares the item, so an item that was never prepared cannot pass
    // for index 0.
    int preparedAt = -1;
};

// Hides each copy when it is prepared, as the game's pools do.
class ItemReservoir final : public SceneObjectsReservoir<PooledItem>
{
public:
    ItemReservoir(SceneTemplate templateObject, int capacity)
        : SceneObjectsReservoir(std::move(templateObject), capacity)
    {
    }

    std::vector<int> preparedIndices;

protected:
    void InitializeObject(int index) override
    {
        // The copy must already be in the idle list when this hook is called, since the index
        // refers to that list.
        PooledItem& item = *IdleObjects()[static_cast<std::size_t>(index)];
        item.preparedAt = index;
        item.Owner().SetActive(false);
        preparedIndices.push_back(index);
    }
};

SceneTemplate ItemTemplate()
{
    return SceneTemplate("Item", [](SceneObject& root) { root.AddComponent<PooledItem>(); });
}

// Turns an expected failure into its message. Only the named exception type is caught; another
// type passes through and fails the test, and a call that succeeds gives a text that matches no
// expected message.
template <class Failure> std::string FailureOf(const std::function<void()>& action)
{
    try
    {
        action();
    }
    catch (const Failure& failure)
    {
        return failure.what();
    }
    return "nothing thrown";
}

class SceneObjectsReservoirTest : public testing::Test
{
protected:
    ItemReservoir& CreatePool(int capacity, SceneTemplate templateObject = ItemTemplate())
    {
        return scene.CreateObject("Pool").AddComponent<ItemReservoir>(std::move(templateObject), capacity);
    }

    Korvale::Testing::TestScene scene;
};

TEST_F(SceneObjectsReservoirTest, CreatesEveryCopyUnderItsObjectAtInitialization)
{
    ItemReservoir& pool = CreatePool(3);
    EXPECT_EQ(pool.Count(), 0);
    pool.Initialize();

    EXPECT_EQ(pool.Count(), 3);
    EXPECT_EQ(pool.Capacity(), 3);
    EXPECT_EQ(pool.Template().Name(), "Item");
    EXPECT_EQ(pool.preparedIndices, (std::vector<int>{0, 1, 2}));
    ASSERT_EQ(pool.Owner().ChildCount(), 3U);
    for (std::size_t i = 0; i < 3; ++i)
    {
        const PooledItem* item = pool.Owner().Child(i).GetComponent<PooledItem>();
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(item->preparedAt, static_cast<int>(i)) << "each copy is prepared at its own index";
        EXPECT_FALSE(item->Owner().IsActiveSelf());
    }
}

TEST_F(SceneObjectsReservoirTest, HandsOutLastInFirstOutUntilEmpty)
{
    ItemReservoir& pool = CreatePool(3);
    pool.Initialize();

    std::vector<int> handedOut;
    for (int i = 0; i < 3; ++i)
    {
        handedOut.push_back(pool.GetObject()->preparedAt);
    }
    // Copies are prepared in the order 0, 1, 2 and taken from the end of the list, so the last one
    // comes out first.
    EXPECT_EQ(handedOut, (std::vector<int>{2, 1, 0}));
    EXPECT_EQ(pool.Count(), 0);
    EXPECT_EQ(FailureOf<InvalidOperationException>([&] { pool.GetObject(); }),
              "Unable to get - game object reservoir is empty.");
    EXPECT_EQ(pool.Count(), 0);
}

TEST_F(SceneObjectsReservoirTest, AReturnedObjectIsTheNextHandedOut)
{
    ItemReservoir& pool = CreatePool(3);
    pool.Initialize();
    PooledItem* first = pool.GetObject();
    PooledItem* second = pool.GetObject();
    pool.ReturnObject(first);
    // Two of three were taken and one came back, which makes two idle.
    EXPECT_EQ(pool.Count(), 2);
    EXPECT_EQ(pool.GetObject(), first);
    // Objects may come back in a different order from the one they were taken in.
    pool.ReturnObject(second);
    pool.ReturnObject(first);
    EXPECT_EQ(pool.Count(), 3);
}

TEST_F(SceneObjectsReservoirTest, RefusesAReturnBeyondCapacity)
{
    ItemReservoir& pool = CreatePool(3);
    pool.Initialize();
    // Never came from this pool, but the refusal rests on the pool being full, as its message
    // says.
    PooledItem& stranger = scene.CreateObject("Stranger").AddComponent<PooledItem>();
    EXPECT_EQ(FailureOf<InvalidOperationException>([&] { pool.ReturnObject(&stranger); }),
              "Unable to return game object to reservoir - capacity reached.");
    EXPECT_EQ(pool.Count(), 3);
    EXPECT_EQ(pool.GetObject()->preparedAt, 2) << "the failed return left the list as it was";
}

TEST_F(SceneObjectsReservoirTest, RefusesMissingAndDestroyedObjects)
{
    ItemReservoir& pool = CreatePool(3);
    pool.Initialize();
    PooledItem* taken = pool.GetObject();
    // A destroyed object has to be refused just like a null pointer, with the same exception and
    // parameter name, although the pointer itself is not null.
    taken->Owner().Destroy();

    for (PooledItem* obj : {static_cast<PooledItem*>(nullptr), taken})
    {
        try
        {
            pool.ReturnObject(obj);
            ADD_FAILURE() << "no failure";
        }
        catch (const ArgumentNullException& failure)
        {
            EXPECT_EQ(failure.ParamName(), "obj");
        }
    }
    EXPECT_EQ(pool.Count(), 2);
}

TEST_F(SceneObjectsReservoirTest, ACopyWithoutTheComponentFailsInitialization)
{
    ItemReservoir& pool = CreatePool(2, SceneTemplate("Bare", [](SceneObject&) {}));
    EXPECT_EQ(FailureOf<InvalidOperationException>([&] { pool.Initialize(); }),
              "Unable to initialize the game objects reservoir - component N/A");
    // The missing component is noticed before the hook runs, so not even the first copy was
    // prepared.
    EXPECT_TRUE(pool.preparedIndices.empty());
}

TEST_F(SceneObjectsReservoirTest, ACapacityOfZeroOrLessCreatesNothing)
{
    for (int capacity : {0, -2})
    {
        ItemReservoir& pool = CreatePool(capacity);
        pool.Initialize();
        EXPECT_EQ(pool.Count(), 0);
        EXPECT_EQ(pool.Owner().ChildCount(), 0U);
        EXPECT_THROW(pool.GetObject(), InvalidOperationException);
    }
}

TEST_F(SceneObjectsReservoirTest, PerformActionVisitsOnlyIdleObjectsInListOrder)
{
    ItemReservoir& pool = CreatePool(4);
    pool.Initialize();
    // Takes the item with index 3 from the end, which leaves 0, 1 and 2 to be visited.
    PooledItem* taken = pool.GetObject();

    std::vector<int> visited;
    pool.PerformAction([&](PooledItem& item) { visited.push_back(item.preparedAt); });
    EXPECT_EQ(visited, (std::vector<int>{0, 1, 2}));

    pool.ReturnObject(taken);
    visited.clear();
    pool.PerformAction(
        [&](PooledItem& item)
        {
            visited.push_back(item.preparedAt);
            if (item.preparedAt == 1)
            {
                // Removes item 3 from the end while item 1 is being visited. The list shrinks from
                // four to three, so the walk has to notice the new length and stop after 2; a
                // length remembered from the start would lead it past the end.
                pool.GetObject();
            }
        });
    EXPECT_EQ(visited, (std::vector<int>{0, 1, 2})) << "taking an object during the walk is safe";
}

} // namespace
