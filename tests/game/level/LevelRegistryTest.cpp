/*
 * Checks the level registry against small catalogues, running real asset loads on a headless
 * engine. The fixture owns the engine and one registry, and a coroutine awaits the registry's
 * initialisation while the tests step frames by hand. How that ended reaches the tests through two
 * shared fields, a flag and a stored exception. The order is the same throughout: create the
 * registry, start the initialisation, run frames, then look things up or inspect the failure. The
 * parameterised suite at the end feeds in faulty catalogues and expects the registry to stay
 * closed to lookups.
 */
#include "game/level/LevelRegistry.h"

#include "engine/core/TaskScheduler.h"
#include "game/level/LevelAssetLoader.h"
#include "game/level/LevelSpecification.h"
#include "game/level/LevelValidationException.h"
#include "support/HeadlessEngine.h"

#include <functional>
#include <gtest/gtest.h>
#include <optional>
#include <typeinfo>

namespace Korvale::Tavrine::Game::Level
{
namespace
{

using General::GameDifficulty;
using Library::Utils::ArgumentException;
using Library::Utils::ArgumentNullException;
using Library::Utils::IndexOutOfRangeException;
using Library::Utils::InvalidOperationException;
using LevelType = LevelInfo::LevelType;

constexpr const char* TUTORIAL_ID = "68269EFC-B8C5-4095-8D4B-1F76B9508078";
constexpr const char* FIRST_ID = "1F3B5D7F-0000-4000-8000-000000000001";
constexpr const char* SECOND_ID = "2E4C6A8B-0000-4000-8000-000000000002";

// Puts the level in the "basic" pack, so a test varies only the number, id, resource and, when it
// matters, the type.
LevelInfo Level(int number, const char* id, const char* resource, LevelType type = LevelType::Normal)
{
    return LevelInfo(number, id, resource, "basic", type);
}

// Each level's number equals its position here, so 0, 1 and 2 serve both as indexes and as numbers
// in the lookups.
std::vector<LevelInfo> FixtureCatalogue()
{
    return {Level(0, TUTORIAL_ID, "tutorial", LevelType::Tutorial), Level(1, FIRST_ID, "first"),
            Level(2, SECOND_ID, "second")};
}

// Awaits the registry's initialisation the way the start-up does, keeping what it threw.
Engine::Task AwaitInitialization(ILevelRegistry& registry, std::exception_ptr& failure, bool& finished)
{
    // The exception is stored instead of leaving the coroutine, so the test can examine its type
    // and message after the frames have run. All three references must stay valid until the
    // coroutine ends.
    try
    {
        co_await registry.Initialize();
    }
    catch (...)
    {
        failure = std::current_exception();
    }
    // Set on both paths, so it says only that the wait is over. A null `failure` is what tells
    // success from an error.
    finished = true;
}

// Shared by the plain and the parameterised tests. GoogleTest builds a new fixture for each test,
// so no registry, stored failure or flag carries over.
class LevelRegistryTest : public testing::Test
{
protected:
    // The default argument lets GoogleTest construct the fixture without arguments, while a
    // derived fixture could still pass another content folder.
    explicit LevelRegistryTest(std::filesystem::path contentRoot = std::string(TAVRINE_TEST_FIXTURES_DIR) +
                                                                   "/catalogue")
        : engine(std::move(contentRoot))
    {
        // Done in the constructor, before a test body can create a registry and start loading
        // specifications.
        LevelAssetLoader::RegisterAssetTypes(engine.Context().resources);
    }

    LevelRegistry& CreateRegistry(std::vector<LevelInfo> levels)
    {
        // Builds the registry in place. A second call would destroy the first registry and leave
        // references to it dangling.
        registry.emplace(engine.Context().resources, std::move(levels));
        return *registry;
    }

    void StartInitialization(ILevelRegistry& target)
    {
        // Starting does not finish the work: the initialisation advances as frames run, so a test
        // can look at the registry in between.
        engine.Context().tasks.Start(AwaitInitialization(target, failure, finished), this);
    }

    // Frames run until the initialisation ended, at most `limit`.
    int RunUntilInitializationEnds(int limit = 100)
    {
        int frames = 0;
        // The limit makes an initialisation that never ends fail an assertion instead of hanging
        // the run. If `finished` is already true on entry, no frame runs and the result is 0.
        while (!finished && frames < limit)
        {
            engine.RunFrame();
            ++frames;
        }
        return frames;
    }

    // The message of what the initialisation threw, if it was of that type.
    template <class Failure> std::optional<std::string> InitializationFailure() const
    {
        if (!failure)
        {
            // Nothing was thrown. An empty optional never equals a message, so a test that expects
            // a failure does not pass by accident.
            return std::nullopt;
        }
        try
        {
            std::rethrow_exception(failure);
        }
        catch (const Failure& thrown)
        {
            // Catching by reference also accepts derived types, so the exact type is compared as
            // well.
            EXPECT_EQ(typeid(thrown), typeid(Failure));
            return thrown.what();
        }
        catch (...)
        {
            // Returned as text so that the caller's comparison reports a mismatch, instead of an
            // unrelated exception escaping from the helper.
            return "(another failure)";
        }
    }

    // Declared before the registry, so it is constructed first and destroyed last; the registry is
    // built on this engine's resources.
    Korvale::Testing::HeadlessEngine engine;
    std::optional<LevelRegistry> registry;
    std::exception_ptr failure;
    bool finished = false;
};

TEST_F(LevelRegistryTest, LoadsOneSpecificationPerFrame)
{
    LevelRegistry& levels = CreateRegistry(FixtureCatalogue());
    StartInitialization(levels);
    EXPECT_FALSE(levels.Initialized());
    // Three levels need three frames: after two the registry is still closed, and the third both
    // loads the last specification and ends the wait.
    engine.RunFrames(2);
    EXPECT_FALSE(levels.Initialized());
    engine.RunFrame();
    EXPECT_TRUE(finished);
    EXPECT_FALSE(failure);
    EXPECT_TRUE(levels.Initialized());
    EXPECT_EQ(levels.LevelsCount(), 3);
    EXPECT_EQ(levels.GetLevelSpecification(1).requirements->badgesCount, 1);
    EXPECT_EQ(levels.GetLevelSpecification(2).requirements->starsCount, 3);
}

TEST_F(LevelRegistryTest, RefusesEveryLookupUntilInitialized)
{
    LevelRegistry& levels = CreateRegistry(FixtureCatalogue());
    // Taken from a fresh catalogue, because the registry hands out none of its own entries at this
    // stage.
    const LevelInfo tutorial = FixtureCatalogue()[0];
    // Wrapped in functions so that the same eight calls can be repeated in two different states of
    // the registry.
    const std::vector<std::function<void()>> lookups = {
        [&] { (void)levels.GetLevelInfo(0); },
        [&] { (void)levels.GetLevelSpecification(0); },
        [&] { (void)levels.GetLevelInfoByResource("tutorial", "basic", GameDifficulty::Easy); },
        [&] { (void)levels.GetLevelInfoById(TUTORIAL_ID); },
        [&] { (void)levels.GetLevelSpecificationById(TUTORIAL_ID); },
        [&] { (void)levels.GetLevelIndex(&tutorial); },
        [&] { (void)levels.GetLevelIndex(TUTORIAL_ID); },
        [&] { (void)levels.GetLevelIndex(0, false); },
    };
    const auto expectRefused = [&lookups](const char* when)
    {
        for (std::size_t i = 0; i < lookups.size(); ++i)
        {
            SCOPED_TRACE(std::string(when) + ", lookup " + std::to_string(i));
            try
            {
                lookups[i]();
                // Reached only if the lookup returned. It records a failure without stopping, so
                // the remaining lookups are still tried.
                ADD_FAILURE() << "answered";
            }
            catch (const InvalidOperationException& failure)
            {
                EXPECT_STREQ(failure.what(), "Level registry not initialized.");
            }
        }
    };
    expectRefused("before");
    StartInitialization(levels);
    // One frame out of the three needed leaves the registry partly loaded. Even level 0 must be
    // refused then.
    engine.RunFrame();
    expectRefused("while loading");
}

TEST_F(LevelRegistryTest, FindsLevelsByIndexIdResourceAndNumber)
{
    LevelRegistry& levels = CreateRegistry(FixtureCatalogue());
    StartInitialization(levels);
    RunUntilInitializationEnds();
    ASSERT_TRUE(levels.Initialized());

    EXPECT_EQ(levels.GetLevelInfo(2).Id(), SECOND_ID);
    // Comparing addresses shows that the lookups return the registry's own entry, not a copy. The
    // unknown pack "desert" on the next line gives null, not an exception.
    EXPECT_EQ(levels.GetLevelInfoByResource("first", "basic", GameDifficulty::Hard), &levels.GetLevelInfo(1));
    EXPECT_EQ(levels.GetLevelInfoByResource("first", "desert", GameDifficulty::Easy), nullptr);
    EXPECT_EQ(levels.GetLevelInfoById(FIRST_ID), &levels.GetLevelInfo(1));
    EXPECT_EQ(levels.GetLevelInfoById("00000000-0000-0000-0000-000000000000"), nullptr);
    EXPECT_EQ(levels.GetLevelSpecificationById(SECOND_ID), &levels.GetLevelSpecification(2));
    EXPECT_EQ(levels.GetLevelSpecificationById("00000000-0000-0000-0000-000000000000"), nullptr);
    // A separate object with equal contents: finding it at index 2 shows that the search does not
    // depend on the address passed in.
    const LevelInfo copyOfSecond = FixtureCatalogue()[2];
    EXPECT_EQ(levels.GetLevelIndex(&copyOfSecond), 2);
    EXPECT_EQ(levels.GetLevelIndex(TUTORIAL_ID), 0);
    // An id that no level has is an ordinary miss, answered with -1 here and with null by the
    // lookups above. Exceptions are for unusable arguments such as an empty id.
    EXPECT_EQ(levels.GetLevelIndex("00000000-0000-0000-0000-000000000000"), -1);
    EXPECT_EQ(levels.GetLevelIndex(1, false), 1);
    // The catalogue holds no legacy level.
    EXPECT_EQ(levels.GetLevelIndex(1, true), -1);
    EXPECT_EQ(levels.GetLevelIndex(5, false), -1);
}

TEST_F(LevelRegistryTest, FindsALegacyLevelOnlyWhenAskedForOne)
{
    LevelRegistry& levels =
        CreateRegistry({Level(1, FIRST_ID, "first"), Level(1, SECOND_ID, "second", LevelType::Legacy)});
    StartInitialization(levels);
    RunUntilInitializationEnds();
    ASSERT_TRUE(levels.Initialized());
    // Both levels carry number 1, so only the flag separates them: false gives index 0, while true
    // has to pass over that entry and give index 1.
    EXPECT_EQ(levels.GetLevelIndex(1, false), 0);
    EXPECT_EQ(levels.GetLevelIndex(1, true), 1);
}

TEST_F(LevelRegistryTest, RefusesBadLookupArguments)
{
    LevelRegistry& levels = CreateRegistry(FixtureCatalogue());
    StartInitialization(levels);
    RunUntilInitializationEnds();
    ASSERT_TRUE(levels.Initialized());

    // The nearest values outside the valid range 0 to 2, one on each side.
    for (const int index : {-1, 3})
    {
        SCOPED_TRACE(index);
        EXPECT_THROW((void)levels.GetLevelInfo(index), IndexOutOfRangeException);
        try
        {
            (void)levels.GetLevelSpecification(index);
            ADD_FAILURE() << "answered";
        }
        catch (const IndexOutOfRangeException& failure)
        {
            EXPECT_STREQ(failure.what(), "index");
        }
    }
    const std::vector<std::pair<std::function<void()>, std::string>> refused = {
        {[&] { (void)levels.GetLevelInfoByResource("", "basic", GameDifficulty::Easy); }, "resourceName"},
        {[&] { (void)levels.GetLevelInfoByResource("first", "", GameDifficulty::Easy); }, "levelPack"},
        {[&] { (void)levels.GetLevelInfoById(""); }, "id"},
        {[&] { (void)levels.GetLevelSpecificationById(""); }, "id"},
        {[&] { (void)levels.GetLevelIndex(std::string_view()); }, "levelId"},
        {[&] { (void)levels.GetLevelIndex(static_cast<const LevelInfo*>(nullptr)); }, "levelInfo"},
    };
    for (const auto& [lookup, paramName] : refused)
    {
        SCOPED_TRACE(paramName);
        try
        {
            lookup();
            ADD_FAILURE() << "answered";
        }
        catch (const ArgumentException& failure)
        {
            EXPECT_EQ(failure.ParamName(), paramName);
            // Only the null pointer may raise the more specific null exception. Empty strings must
            // raise an ArgumentException that is not of that type.
            EXPECT_EQ(paramName == "levelInfo",
                      dynamic_cast<const ArgumentNullException*>(&failure) != nullptr);
        }
    }
}

TEST_F(LevelRegistryTest, RefusesASecondInitialization)
{
    LevelRegistry& levels = CreateRegistry(FixtureCatalogue());
    StartInitialization(levels);
    RunUntilInitializationEnds();
    ASSERT_TRUE(levels.Initialized());

    // Still true from the first run. Without the reset the next wait would return at once, without
    // running a frame.
    finished = false;
    StartInitialization(levels);
    RunUntilInitializationEnds();
    EXPECT_EQ(InitializationFailure<InvalidOperationException>(), "Level registry already initialized.");
    // The refused second attempt must leave the loaded registry usable.
    EXPECT_TRUE(levels.Initialized());
}

struct FailedInitialization
{
    const char* name;
    std::vector<LevelInfo> levels;
    // Selects the expected exception type: true for LevelValidationException, false for
    // InvalidOperationException.
    bool validationFailure;
    const char* message;
};

// GoogleTest finds this by argument-dependent lookup and prints the case name instead of the raw
// bytes of the struct.
void PrintTo(const FailedInitialization& failed, std::ostream* os)
{
    *os << failed.name;
}

class LevelRegistryFailureTest : public LevelRegistryTest,
                                 public testing::WithParamInterface<FailedInitialization>
{
};

TEST_P(LevelRegistryFailureTest, FailsTheWholeInitialization)
{
    LevelRegistry& levels = CreateRegistry(GetParam().levels);
    StartInitialization(levels);
    RunUntilInitializationEnds();
    // Tells a wait that ran into the frame limit from one that ended; only the latter has a
    // failure worth comparing.
    ASSERT_TRUE(finished);
    if (GetParam().validationFailure)
    {
        EXPECT_EQ(InitializationFailure<LevelValidationException>(), GetParam().message);
    }
    else
    {
        EXPECT_EQ(InitializationFailure<InvalidOperationException>(), GetParam().message);
    }
    EXPECT_FALSE(levels.Initialized());
    // Level 0 is refused even where its own specification is sound, as in the
    // "MissingSpecification" case: one bad level closes the whole registry.
    EXPECT_THROW((void)levels.GetLevelInfo(0), InvalidOperationException);
}

// In "DuplicateId" the equal ids sit at indexes 0 and 2, so comparing neighbours alone would miss
// them. "FewerBadgesThanTheLevelBefore" puts "second" ahead of "fewerbadges" so that the
// requirement drops between indexes 1 and 2. The closing lambda turns each case name into the test
// name, so names must be unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(
    Catalogues, LevelRegistryFailureTest,
    testing::Values(
        // The catalogue is checked before anything is loaded: "missing" has no specification.
        FailedInitialization{
            "DuplicateId",
            {Level(0, FIRST_ID, "missing"), Level(1, SECOND_ID, "first"), Level(2, FIRST_ID, "second")},
            true,
            "Duplicit level id found."},
        FailedInitialization{
            "DuplicateResource",
            {Level(0, TUTORIAL_ID, "missing"), Level(1, FIRST_ID, "first"), Level(2, SECOND_ID, "first")},
            true,
            "Duplicit level resource found."},
        FailedInitialization{"FewerBadgesThanTheLevelBefore",
                             {Level(0, TUTORIAL_ID, "tutorial", LevelType::Tutorial),
                              Level(1, FIRST_ID, "second"), Level(2, SECOND_ID, "fewerbadges")},
                             true,
                             "Level requirements for specifications have to increase with level index."},
        FailedInitialization{
            "TutorialWithRequirements",
            {Level(0, TUTORIAL_ID, "greedytutorial", LevelType::Tutorial), Level(1, FIRST_ID, "second")},
            true,
            "Level requirements for tutorial have to be always passed."},
        FailedInitialization{
            "SpecificationFailsItsChecks",
            {Level(0, TUTORIAL_ID, "tutorial", LevelType::Tutorial), Level(1, FIRST_ID, "nopulse")},
            true,
            "Invalid level asset 'Levels/basic/nopulse/nopulse_spec.specification.json': Level specification "
            "audio pulse period has to be > zero threshold."},
        FailedInitialization{
            "MissingSpecification",
            {Level(0, TUTORIAL_ID, "tutorial", LevelType::Tutorial), Level(1, FIRST_ID, "missing")},
            false,
            "Unable to load the level specification for 1F3B5D7F-0000-4000-8000-000000000001."}),
    [](const testing::TestParamInfo<FailedInitialization>& info) { return std::string(info.param.name); });

} // namespace
} // namespace Korvale::Tavrine::Game::Level
