/*
 * Drives the resource manager inside a headless engine, with synchronous loads, asynchronous loads
 * and the cache between them. A synchronous Load returns the asset or null at once, while
 * LoadAsync gives a request that is completed, and its callback called, while a frame runs. Both
 * ways share one cached instance per path and type until Release is called. Failures give a null
 * asset and, where the reason matters, a log line naming the path, the type and the cause. The
 * fixture's own Number type supplies a decoder that can refuse its input.
 */
#include "engine/resources/ResourceManager.h"

#include "engine/resources/TextAsset.h"
#include "support/HeadlessEngine.h"

#include <gtest/gtest.h>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace Korvale::Engine
{
namespace
{

using Testing::HeadlessEngine;

struct Number
{
    int value;
};

class ResourceManagerTest : public ::testing::Test
{
protected:
    ResourceManagerTest()
    {
        // Number shares its extensions with text files on purpose: a file that loads well as text
        // can still fail here, because the decoder throws. The manager must turn that exception
        // into a null asset and a logged reason.
        resources().RegisterType<Number>("number", {".txt", ".json"},
                                         [](const std::string& bytes)
                                         {
                                             // The empty check comes first because front() on an
                                             // empty string is undefined. Only the first character
                                             // is tested; std::stoi then reads the leading digits
                                             // and stops at the first other character, so "42\n"
                                             // gives 42.
                                             if (bytes.empty() || bytes.front() < '0' || bytes.front() > '9')
                                             {
                                                 throw std::runtime_error("the text is not a number");
                                             }
                                             return std::make_shared<const Number>(Number{std::stoi(bytes)});
                                         });
    }

    ResourceManager& resources() { return engine.Context().resources; }

    HeadlessEngine engine{std::filesystem::path(TAVRINE_TEST_FIXTURES_DIR) / "resources"};
};

TEST_F(ResourceManagerTest, LoadsByPathWithTheTypesExtensionsAndSharesOneInstance)
{
    const auto first = resources().Load<TextAsset>("greeting");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->text, "hello content\n");
    // Comparing shared pointers compares addresses, so this proves the same instance, not merely
    // equal text.
    EXPECT_EQ(resources().Load<TextAsset>("greeting"), first);

    resources().Release("greeting");
    EXPECT_FALSE(resources().IsLoaded("greeting"));
    const auto reloaded = resources().Load<TextAsset>("greeting");
    // The test still holds the first asset, so its memory cannot be reused and a different address
    // really means a new instance. Release drops the cache's entry but leaves assets held
    // elsewhere intact, as the next line reads.
    EXPECT_NE(reloaded, first);
    EXPECT_EQ(first->text, reloaded->text);
}

// A file name longer than the file system allows.
const std::string TOO_LONG_NAME(300, 'n');

TEST_F(ResourceManagerTest, AnAssetThatCannotBeLoadedGivesNoneAndALoggedReason)
{
    // Each row fails at a different stage or for a different path form: no file, a decoder that
    // throws, a path that climbs out and back in, an absolute path, an empty path, and a name the
    // system refuses to look up. With ".txt" added the last one has 304 characters.
    const struct
    {
        std::string path;
        std::string reason;
    } cases[] = {
        {"missing", "there is no such file"},
        {"broken", "the text is not a number"},
        {"../resources/greeting", "it is not a resource path inside the content root"},
        {"/etc/passwd", "it is not a resource path inside the content root"},
        {"", "it is not a resource path inside the content root"},
        {TOO_LONG_NAME, "the file '" + (resources().ContentRoot() / (TOO_LONG_NAME + ".txt")).string() +
                            "' cannot be looked up: File name too long"},
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ(resources().Load<Number>(c.path), nullptr) << c.path;
        // The log keeps the lines of earlier rows, but the path is part of the expected text, so a
        // row cannot pass on another row's message.
        EXPECT_TRUE(engine.Log().Contains("Unable to load '" + c.path + "' as number: " + c.reason))
            << c.path;
    }
}

TEST_F(ResourceManagerTest, AnAsynchronousLoadCompletesOnTheMainThreadDuringAFrame)
{
    const auto mainThread = std::this_thread::get_id();
    std::thread::id completedOn;
    std::shared_ptr<const TextAsset> delivered;
    const auto request = resources().LoadAsync<TextAsset>("greeting",
                                                          [&](const auto& asset)
                                                          {
                                                              completedOn = std::this_thread::get_id();
                                                              delivered = asset;
                                                          });

    // The worker may be done already, but nothing is delivered outside a frame.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    // No frame has run since the request, so it must still be open even if the file was decoded
    // during the sleep.
    EXPECT_FALSE(request->IsDone());
    // The number of frames is bounded so that a load that never completes fails the assertion
    // below instead of hanging the test. The short sleeps give the worker time, about one second
    // in all.
    for (int frame = 0; frame < 500 && !request->IsDone(); ++frame)
    {
        engine.RunFrame();
        if (!request->IsDone())
        {
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    }
    ASSERT_TRUE(request->IsDone());
    EXPECT_EQ(completedOn, mainThread);
    ASSERT_NE(delivered, nullptr);
    EXPECT_EQ(delivered, request->Asset());
    // The asynchronous load has filled the cache, so a synchronous load of the same path returns
    // the delivered instance.
    EXPECT_EQ(resources().Load<TextAsset>("greeting"), delivered);
}

// The failure happens on the asset worker, where nothing but the resource manager can catch it.
TEST_F(ResourceManagerTest, AFailedAsynchronousLoadCompletesWithNone)
{
    const struct
    {
        std::string path;
        std::string reason;
    } cases[] = {
        {"broken", "the text is not a number"},
        {TOO_LONG_NAME, "the file '" + (resources().ContentRoot() / (TOO_LONG_NAME + ".txt")).string() +
                            "' cannot be looked up: File name too long"},
    };
    for (const auto& c : cases)
    {
        bool called = false;
        // The callback must run on failure as well, with a null asset; code waiting for it would
        // otherwise never learn that the load ended.
        const auto request = resources().LoadAsync<Number>(c.path,
                                                           [&](const auto& asset)
                                                           {
                                                               called = true;
                                                               EXPECT_EQ(asset, nullptr);
                                                           });
        for (int frame = 0; frame < 500 && !request->IsDone(); ++frame)
        {
            engine.RunFrame();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        ASSERT_TRUE(request->IsDone()) << c.path;
        EXPECT_TRUE(called) << c.path;
        EXPECT_EQ(request->Asset(), nullptr) << c.path;
        EXPECT_TRUE(engine.Log().Contains("Unable to load '" + c.path + "' as number: " + c.reason))
            << c.path;
    }
}

TEST_F(ResourceManagerTest, AnAsynchronousLoadOfALoadedAssetDeliversTheSameInstanceInTheNextFrame)
{
    const auto loaded = resources().Load<TextAsset>("greeting");
    const auto request = resources().LoadAsync<TextAsset>("greeting");
    // Even a cached asset is not delivered inside LoadAsync. The caller sees the same order as for
    // a load from the file: first the request, then completion in a frame.
    EXPECT_FALSE(request->IsDone());
    engine.RunFrame();
    ASSERT_TRUE(request->IsDone());
    EXPECT_EQ(request->Asset(), loaded);
}

// A run whose time does not follow the wall clock waits for the asset worker before each frame: what
// was asked for is there in the next frame however slowly it decodes, failures too.
TEST_F(ResourceManagerTest, AfterWaitingForAsynchronousLoadsTheNextFrameDeliversThemAll)
{
    struct Slow
    {
        std::string text;
    };
    resources().RegisterType<Slow>("slow text", {".txt", ".json"},
                                   [](const std::string& bytes)
                                   {
                                       // The delay makes it very likely that the worker is still
                                       // decoding when the wait begins, so a wait that returned
                                       // too early would leave requests open after the single
                                       // frame below.
                                       std::this_thread::sleep_for(std::chrono::milliseconds(30));
                                       if (bytes.starts_with("not"))
                                       {
                                           throw std::runtime_error("the text says no");
                                       }
                                       return std::make_shared<const Slow>(Slow{bytes});
                                   });
    // With nothing asked for yet, the wait must return instead of blocking.
    resources().WaitForAsyncLoads();
    const auto first = resources().LoadAsync<Slow>("greeting");
    const auto broken = resources().LoadAsync<Slow>("broken");
    const auto missing = resources().LoadAsync<Slow>("nothing-here");
    resources().WaitForAsyncLoads();
    // Waiting finishes the loads but delivers nothing; completion still belongs to the frame.
    EXPECT_FALSE(first->IsDone());
    engine.RunFrame();
    EXPECT_TRUE(first->IsDone());
    ASSERT_NE(first->Asset(), nullptr);
    EXPECT_TRUE(broken->IsDone());
    EXPECT_EQ(broken->Asset(), nullptr);
    EXPECT_TRUE(missing->IsDone());
}

// One request of the caller's loads path after path with its one callback, each time from the file
// (the first asset was let go of), and cannot be asked again while it is pending.
TEST_F(ResourceManagerTest, ARequestAskedAgainLoadsTheNewPathWithTheSameCallback)
{
    std::vector<std::string> delivered;
    // The request starts with an empty path, since LoadAsync sets the path each time it is asked.
    // The callback is given once here and serves the three loads.
    const auto request = std::make_shared<ResourceRequest<TextAsset>>(
        std::string(),
        [&](const auto& asset) { delivered.push_back(asset != nullptr ? asset->text : "none"); });

    resources().LoadAsync(request, "greeting");
    EXPECT_TRUE(request->IsPending());
    // The refused call must leave the pending load alone: the request still completes with
    // "greeting", and the final list holds no entry for "broken".
    EXPECT_THROW(resources().LoadAsync(request, "broken"), std::logic_error);
    engine.RunFrame();
    ASSERT_TRUE(request->IsDone());
    EXPECT_FALSE(request->IsPending());
    const auto first = request->Asset();
    ASSERT_NE(first, nullptr);

    // Without this release the third load would find the cached asset and return the first
    // instance again.
    resources().Release("greeting");
    // Asking again clears the earlier result at once, so the old asset cannot be mistaken for the
    // answer to the new path.
    resources().LoadAsync(request, "nothing-here");
    EXPECT_FALSE(request->IsDone());
    EXPECT_EQ(request->Asset(), nullptr);
    engine.RunFrame();
    EXPECT_TRUE(request->IsDone());
    EXPECT_EQ(request->Path(), "nothing-here");
    EXPECT_EQ(request->Asset(), nullptr);

    resources().LoadAsync(request, "greeting");
    engine.RunFrame();
    ASSERT_NE(request->Asset(), nullptr);
    EXPECT_NE(request->Asset(), first);
    EXPECT_EQ(resources().Load<TextAsset>("greeting"), request->Asset());
    // Three completed loads give three calls in order: the text, "none" for the missing file, and
    // the text again.
    EXPECT_EQ(delivered, (std::vector<std::string>{first->text, "none", first->text}));
}

// Entries released and entries reserved hold the next assets cached, whatever their path, and the
// cache still shares one instance per path.
TEST_F(ResourceManagerTest, ReleasedAndReservedCacheEntriesHoldTheNextAssets)
{
    resources().ReserveCacheEntries(1, 4);
    const auto greeting = resources().Load<TextAsset>("greeting");
    // The same file that the Number decoder refuses loads as plain text, because the contents are
    // judged by the type's decoder.
    const auto broken = resources().Load<TextAsset>("broken");
    ASSERT_NE(greeting, nullptr);
    ASSERT_NE(broken, nullptr);
    resources().Release("greeting");
    EXPECT_FALSE(resources().IsLoaded("greeting"));
    // Releasing one path must not disturb the other's entry, even though the freed entry can now
    // be used again.
    EXPECT_EQ(resources().Load<TextAsset>("broken"), broken);

    resources().Release("broken");
    const auto again = resources().Load<TextAsset>("greeting");
    ASSERT_NE(again, nullptr);
    // The old asset is still held by this test, so the new address shows that the file was decoded
    // again and not found under a leftover entry.
    EXPECT_NE(again, greeting);
    EXPECT_EQ(again->text, greeting->text);
    EXPECT_EQ(resources().Load<TextAsset>("greeting"), again);
    // Caching "greeting" again must not bring back the other released path.
    EXPECT_FALSE(resources().IsLoaded("broken"));
}

} // namespace
} // namespace Korvale::Engine
