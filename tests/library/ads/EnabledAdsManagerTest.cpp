/*
 * Drives the ad policy over a mock framework and reads the results from return values and the
 * logged lines. Initialize starts the framework, the unit named at construction loads once it is
 * ready, a shown ad closes by itself after about 5 s, and closing it starts the next load. Nothing
 * moves on until RunSeconds runs frames, because the framework's steps arrive through the
 * dispatcher. Waits therefore end a quarter of a second or more to one side of a step.
 */
#include "library/ads/EnabledAdsManager.h"

#include "engine/scene/SceneManager.h"
#include "library/ads/DisabledAdsManager.h"
#include "library/ads/IBannerAdUnitWrapper.h"
#include "library/ads/MockAdFrameworkWrapper.h"
#include "library/scene/EngineMainThreadManager.h"
#include "library/utils/Exceptions.h"
#include "support/HeadlessEngine.h"
#include "support/RecordingLogger.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace Korvale::Library::Ads
{
namespace
{

using Testing::HeadlessEngine;
using Testing::RecordingLogger;

// The expected log lines spell this name out, so the two have to change together.
constexpr const char* UNIT = "level-end";

// The policy over the test framework, whose steps take seconds of game time through the dispatcher
// of the object that survives scene changes.
class EnabledAdsManagerTest : public testing::Test
{
protected:
    // The dispatcher already exists when this body runs, as it is made by a member initialiser. It
    // gets the engine's main thread here, before a test can start the framework that depends on
    // it.
    EnabledAdsManagerTest()
    {
        engine.OpenScene("Menu", [](Engine::Scene&) {});
        dispatcher.Initialize(engine.Context().mainThread);
    }

    // Steps of a quarter second add up exactly in binary, so 2.25 s is nine frames. Other lengths
    // round up: 0.3 s runs two frames. The small margin stops a rounding error in the argument
    // from adding a frame.
    void RunSeconds(double seconds)
    {
        for (double passed = 0.0; passed < seconds - 1e-9; passed += 0.25)
        {
            engine.RunFrame(0.25);
        }
    }

    std::vector<std::string> Log() const { return logger.Texts(RecordingLogger::Level::Info); }
    long Count(const std::string& prefix) const
    {
        // Log returns a new vector on each call, so it is kept here; begin and end have to come
        // from the same one.
        const auto lines = Log();
        // Searching backwards from position 0 can match only at the start of the line, which makes
        // this a prefix test.
        return std::count_if(lines.begin(), lines.end(),
                             [&prefix](const std::string& line) { return line.rfind(prefix, 0) == 0; });
    }

    // The order matters: the dispatcher lives on an object of the engine, the framework points at
    // the logger and the dispatcher, and the manager points at the framework. Destruction runs the
    // other way round.
    HeadlessEngine engine;
    Scene::EngineMainThreadManager& dispatcher =
        engine.Scenes().PersistentObject().AddComponent<Scene::EngineMainThreadManager>();
    RecordingLogger logger;
    MockAdFrameworkWrapper framework{&logger, &dispatcher};
    // The two test devices are what the log lines below count as "test ids count: 2".
    EnabledAdsManager manager{&framework, UNIT, {"emulator", "phone"}};
};

TEST_F(EnabledAdsManagerTest, RefusesMissingPartsBlankUnitsAndASecondStart)
{
    EXPECT_THROW(EnabledAdsManager(nullptr, UNIT), Utils::ArgumentNullException);
    EXPECT_THROW(MockAdFrameworkWrapper(nullptr, &dispatcher), Utils::ArgumentNullException);
    EXPECT_THROW(EnabledAdsManager::InterstitialInfo(nullptr, UNIT), Utils::ArgumentNullException);
    EXPECT_THROW(EnabledAdsManager::InterstitialInfo(&manager, " "), Utils::ArgumentException);
    IBannerAdUnitWrapper* banner = nullptr;
    // The manager has not been started yet, so a blank unit is refused before readiness plays a
    // part.
    for (const char* blank : {"", "  "})
    {
        EXPECT_THROW(manager.ShowInterstitial(blank, {}), Utils::ArgumentException);
        EXPECT_THROW(manager.ShowBanner(blank, BannerPosition::Top, {800, 100}, banner),
                     Utils::ArgumentException);
    }
    manager.Initialize();
    // Caught by hand because the message is checked as well as the type.
    try
    {
        manager.Initialize();
        FAIL() << "a second start was accepted";
    }
    catch (const Utils::InvalidOperationException& failure)
    {
        EXPECT_STREQ(failure.what(), "Already initialized.");
    }

    // A blank initial unit is none: nothing is loaded when the framework is ready.
    EnabledAdsManager withoutInitial(&framework, " ");
    withoutInitial.Initialize();
    // Ten seconds cover the framework's start and a whole load. Both managers write to the same
    // logger, so a load by the second would raise the count to 2.
    RunSeconds(10.0);
    EXPECT_EQ(Count("Created interstitial id:"), 1) << "only the first manager's unit";
}

// The framework is ready 2 s after the start; the initial unit then loads for 3 s.
TEST_F(EnabledAdsManagerTest, AnInterstitialIsShownOnlyOnceItHasLoaded)
{
    // The number of loads is counted after the ad was asked for, so it includes a load that the
    // request itself started.
    struct Case
    {
        const char* name;
        bool loadsFail;
        double secondsAfterStart;
        bool shown;
        long loads;
    };
    // Loading runs from 2 s to 5 s, so 3 s falls inside it and 6 s after it. Before 2 s even the
    // request starts no load. In the last case the first load fails at about 5 s and a second has
    // been logged by the time the request at 6 s is refused.
    const Case cases[] = {
        {"before the framework is ready", false, 1.0, false, 0},
        {"while the ad loads", false, 3.0, false, 1},
        {"once it has loaded", false, 6.0, true, 1},
        {"after a failed load, which starts another", true, 6.0, false, 2},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        RecordingLogger caseLogger;
        MockAdFrameworkWrapper caseFramework(&caseLogger, &dispatcher);
        // Set before the start, so that the very first load fails.
        caseFramework.SetLoadsFail(c.loadsFail);
        EnabledAdsManager caseManager(&caseFramework, UNIT, {"emulator"});
        caseManager.Initialize();
        RunSeconds(c.secondsAfterStart);
        int closed = 0;
        EXPECT_EQ(caseManager.ShowInterstitial(UNIT, [&closed] { ++closed; }), c.shown);
        const auto lines = caseLogger.Texts(RecordingLogger::Level::Info);
        EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                                [](const std::string& line)
                                { return line.rfind("Loading interstitial", 0) == 0; }),
                  c.loads);
        EXPECT_EQ(std::find(lines.begin(), lines.end(), "Showing interstitial id: level-end") != lines.end(),
                  c.shown);
        // No time passes after the request, so an ad that was shown is still open and its close
        // action has not run.
        EXPECT_EQ(closed, 0);
    }
}

TEST_F(EnabledAdsManagerTest, AClosedAdRunsTheCloseActionAndTheNextAdOfItsUnitLoadsAtOnce)
{
    manager.Initialize();
    RunSeconds(6.0);
    int closed = 0;
    ASSERT_TRUE(manager.ShowInterstitial(UNIT, [&closed] { ++closed; }));
    // Being on screen is no state of its own: the unit stays Loaded until the ad closes.
    EXPECT_EQ(manager.InterstitialState(UNIT), EnabledAdsManager::InterstitialInfo::State::Loaded);
    RunSeconds(4.75);
    EXPECT_EQ(closed, 0) << "the ad is still shown";

    // Brings the time since the ad was shown to 5.25 s, just past its closing. Its unit is loading
    // again by then, so another request is refused.
    RunSeconds(0.5);
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(Count("Interstitial closed id: level-end"), 1);
    EXPECT_EQ(Count("Destroyed interstitial id: level-end"), 1);
    EXPECT_EQ(Count("Created interstitial id: level-end"), 2);
    EXPECT_EQ(manager.InterstitialState(UNIT), EnabledAdsManager::InterstitialInfo::State::Loading);
    EXPECT_FALSE(manager.ShowInterstitial(UNIT, {}));

    // The replacement began to load when the ad closed, at most a quarter second before the last
    // check, so 3.25 s more is enough for it.
    RunSeconds(3.25);
    ASSERT_TRUE(manager.ShowInterstitial(UNIT, {}));
    RunSeconds(5.25);
    EXPECT_EQ(closed, 1) << "the first close action is not kept for the next ad";
    // One made at the start and one after each of the two closings. The refused request in between
    // made none.
    EXPECT_EQ(Count("Created interstitial id: level-end"), 3);
}

TEST_F(EnabledAdsManagerTest, AnUnknownUnitStartsLoadingWhenFirstAskedFor)
{
    manager.Initialize();
    RunSeconds(2.25);
    // The refusal is also what starts the load: the unit is Loading right after the call, and 3.25
    // s later the same request succeeds.
    EXPECT_FALSE(manager.ShowInterstitial("other", {}));
    EXPECT_EQ(manager.InterstitialState("other"), EnabledAdsManager::InterstitialInfo::State::Loading);
    RunSeconds(3.25);
    EXPECT_TRUE(manager.ShowInterstitial("other", {}));
}

TEST_F(EnabledAdsManagerTest, RequestsAreNonPersonalisedUntilTheLocationIsKnownNotToNeedConsent)
{
    EXPECT_TRUE(manager.EuOrUnknownLocation());
    EXPECT_FALSE(manager.PersonalizedAdsEnabled());
    manager.Initialize();
    RunSeconds(2.25);
    EXPECT_EQ(Count("Loading interstitial id: level-end, personalized: false, test ids count: 2"), 1);

    // Does not touch the load under way. The ad shown below was requested without personalisation;
    // only its replacement, loaded after the closing, carries the new setting.
    manager.UpdateRoughLocation(false);
    EXPECT_TRUE(manager.PersonalizedAdsEnabled());
    RunSeconds(3.25);
    ASSERT_TRUE(manager.ShowInterstitial(UNIT, {}));
    RunSeconds(5.25);
    EXPECT_EQ(Count("Loading interstitial id: level-end, personalized: true, test ids count: 2"), 1);

    // Takes the permission back. The load for "other" is logged within the request itself, so no
    // frames are needed before the count.
    manager.UpdateRoughLocation(true);
    EXPECT_FALSE(manager.ShowInterstitial("other", {}));
    EXPECT_EQ(Count("Loading interstitial id: other, personalized: false, test ids count: 2"), 1);
}

TEST_F(EnabledAdsManagerTest, ABannerIsPlacedWhenTheFrameworkIsReadyAndHasRoom)
{
    struct Case
    {
        const char* name;
        bool started;
        Engine::Vector2 space;
        BannerResult result;
    };
    // The first and last cases have the same space and differ only in the start, so TryLater comes
    // from readiness and not from room. A side of 9 is too small in either direction.
    const Case cases[] = {
        {"before the framework is ready", false, {800, 100}, BannerResult::TryLater},
        {"too narrow", true, {9, 100}, BannerResult::NotEnoughSpace},
        {"too low", true, {800, 9}, BannerResult::NotEnoughSpace},
        {"with room", true, {800, 100}, BannerResult::Added},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        RecordingLogger caseLogger;
        MockAdFrameworkWrapper caseFramework(&caseLogger, &dispatcher);
        // With no initial unit there are no interstitial loads, which leaves the log to the
        // banner.
        EnabledAdsManager caseManager(&caseFramework, "");
        if (c.started)
        {
            caseManager.Initialize();
            RunSeconds(2.25);
        }
        IBannerAdUnitWrapper* banner = nullptr;
        EXPECT_EQ(caseManager.ShowBanner("top", BannerPosition::Top, c.space, banner), c.result);
        EXPECT_EQ(banner != nullptr, c.result == BannerResult::Added);
        const auto lines = caseLogger.Texts(RecordingLogger::Level::Info);
        EXPECT_EQ(std::find(lines.begin(), lines.end(), "Loading and showing banner id: top") != lines.end(),
                  c.result == BannerResult::Added);
        if (banner != nullptr)
        {
            // The caller ends the banner through the pointer it was given.
            banner->Destroy();
            EXPECT_EQ(caseLogger.Texts(RecordingLogger::Level::Info).back(), "Destroyed banner id: top");
        }
    }

    DisabledAdsManager disabled;
    IBannerAdUnitWrapper* banner = nullptr;
    // The same space that got a banner above; without ads the answer is NotAvailable and the
    // pointer is left null.
    EXPECT_EQ(disabled.ShowBanner("top", BannerPosition::Top, {800, 100}, banner),
              BannerResult::NotAvailable);
    EXPECT_EQ(banner, nullptr);
    EXPECT_FALSE(disabled.ShowInterstitial(UNIT, {}));
}

} // namespace
} // namespace Korvale::Library::Ads
