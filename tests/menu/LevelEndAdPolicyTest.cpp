// The menu's full-screen ad after a game, with the real ads policy over the timed test framework: an
// ad only once the interval since the last one has passed and only when one has loaded, the menu
// going on at once when none is ready, and a new ad ready for the next game after each showing.

#include "common/ads/AdsRegistry.h"
#include "library/ads/EnabledAdsManager.h"
#include "library/ads/MockAdFrameworkWrapper.h"
#include "support/RecordingLogger.h"
#include "tests/menu/MenuSceneRig.h"

#include <algorithm>
#include <gtest/gtest.h>

namespace Korvale::Tavrine::Menu::Testing
{
namespace
{

using Korvale::Testing::RecordingLogger;
using Library::Ads::EnabledAdsManager;
using Library::Ads::MockAdFrameworkWrapper;

struct Return
{
    // Game time played since the previous return (or since the start, for the first).
    double secondsPlayed;
    bool adShown;
};

struct Case
{
    const char* name;
    // When the ads start up, in seconds of game time; the framework is ready 2 s later.
    double startAt;
    std::vector<Return> returns;
};

TEST(LevelEndAdPolicy, TheAdAfterAGameComesOncePerIntervalAndOnlyWhenLoaded)
{
    const Case cases[] = {
        {"a return before the interval has passed shows none", 0.0, {{100.0, false}}},
        {"the first return after the interval shows the preloaded ad", 0.0, {{200.0, true}}},
        {"an ad not loaded yet lets the menu go on at once", 198.0, {{200.0, false}, {10.0, true}}},
        {"the next game soon after an ad shows none", 0.0, {{200.0, true}, {100.0, false}}},
        {"the next game after another interval shows the ad loaded after the first closed",
         0.0,
         {{200.0, true}, {200.0, true}}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        RecordingLogger logger;
        std::unique_ptr<MockAdFrameworkWrapper> framework;
        std::unique_ptr<EnabledAdsManager> manager;
        MenuSceneRigOptions options;
        options.playedLevel = "dawnfield";
        options.adsManager = [&](MenuSceneRig&)
        {
            return manager.get();
        };
        MenuSceneRig rig(std::move(options));
        framework = std::make_unique<MockAdFrameworkWrapper>(&logger, &rig.Services().MainThreadManager());
        manager = std::make_unique<EnabledAdsManager>(
            framework.get(), Common::Ads::AdsRegistry::LEVEL_END_INTERSTITIAL_UNIT_ID);
        rig.AdvanceGameTime(c.startAt);
        manager->Initialize();
        double played = -c.startAt;
        long shown = 0;
        for (const Return& back : c.returns)
        {
            rig.AdvanceGameTime(played + back.secondsPlayed);
            played = 0.0;
            rig.Open();
            rig.RunSeconds(0.5);
            const auto lines = logger.Texts(RecordingLogger::Level::Info);
            const long showings = std::count(lines.begin(), lines.end(),
                                             "Showing interstitial id: tavrine-level-end-interstitial");
            shown += back.adShown ? 1 : 0;
            EXPECT_EQ(showings, shown);
            EXPECT_EQ(rig.Menu().LevelEndAdInProgress(), back.adShown);
            EXPECT_EQ(rig.Overlay().IsShown(), back.adShown);

            rig.RunSeconds(MockAdFrameworkWrapper::CLOSE_DELAY + 0.5);
            EXPECT_FALSE(rig.Menu().LevelEndAdInProgress());
            EXPECT_FALSE(rig.Overlay().IsShown());
            EXPECT_NE(rig.Menu().Banner(), nullptr) << "the banner comes after the ad";
        }
    }
}

} // namespace
} // namespace Korvale::Tavrine::Menu::Testing
