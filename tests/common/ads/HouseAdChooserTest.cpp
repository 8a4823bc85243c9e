/*
 * Runs the house-ad chooser on real services over the shipped content, in four situations made by
 * editing the loaded level records. Each case starts its own engine and services, asks the chooser
 * once before the records are loaded, then loads them, applies its change to every level's record
 * and asks again. The chooser is built before the load, so the second answer also shows that it
 * reads the records when asked and not when constructed.
 */
#include "common/ads/HouseAdChooser.h"

#include "common/Services.h"
#include "common/localization/LocalizationManager.h"
#include "common/persistency/IPersistencyManager.h"
#include "common/persistency/model/LevelPersistentInfo.h"
#include "game/level/ILevelRegistry.h"
#include "game/level/LevelInfo.h"
#include "support/HeadlessEngine.h"

#include <functional>
#include <gtest/gtest.h>
#include <string>

namespace Korvale::Tavrine::Common::Ads
{
namespace
{

using Game::Level::LevelInfo;
using Persistency::Model::LevelPersistentInfo;

// The shipped catalogue, with the records changed by each case.
TEST(HouseAdChooser, PromotesTheFirstLockedLevelThenTheFirstUnfinishedModeThenNothing)
{
    struct Case
    {
        const char* name;
        // May be empty, which leaves the records as loaded. Calling an empty std::function throws,
        // so the loop below tests it in its condition and then runs no pass at all.
        std::function<void(const LevelInfo&, LevelPersistentInfo&)> change;
        std::string headline;
        std::string detail;
    };
    const auto unlockAll = [](const LevelInfo&, LevelPersistentInfo& record)
    {
        record.SetLocked(false);
    };
    const Case cases[] = {
        {"a fresh start", {}, "Level 2 is waiting", "Win stars on the levels before it to open it."},
        {"every level open", unlockAll, "Strict: Level 1", "A new way to play a level you know."},
        {"every level open and strict play finished on the first",
         [unlockAll](const LevelInfo& info, LevelPersistentInfo& record)
         {
             unlockAll(info, record);
             // True for dawnfield alone, so strict play is done on Level 1 only and the expected
             // headline moves on to Level 2.
             record.SetNotSustainedFinished(info.ResourceName() == "dawnfield");
         },
         "Strict: Level 2", "A new way to play a level you know."},
        {"every mode finished",
         [unlockAll](const LevelInfo& info, LevelPersistentInfo& record)
         {
             unlockAll(info, record);
             record.SetNotSustainedFinished(true);
             record.SetBlindNotSustainedFinished(true);
             record.SetPerfectFinished(true);
         },
         "", ""},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Korvale::Testing::HeadlessEngine engine(TAVRINE_CONTENT_DIR);
        Services::Options options;
        options.developmentMode = true;
        Services services(engine.Context(), std::move(options));
        const HouseAdChooser chooser(services.LevelRegistry(), services.PersistencyManager(),
                                     services.LocalizationManager());
        EXPECT_TRUE(chooser.Choose().headline.empty()) << "nothing is promoted before the records are read";

        services.VerifyInitialization();
        const auto& registry = services.LevelRegistry();
        for (int index = 0; c.change && index < registry.LevelsCount(); ++index)
        {
            const LevelInfo& info = registry.GetLevelInfo(index);
            // The change gets the manager's record by reference, so the chooser sees the edit
            // without a save.
            c.change(info, services.PersistencyManager().GetLevelInfo(info.Id()));
        }
        const Library::Ads::HouseAd ad = chooser.Choose();
        EXPECT_EQ(ad.headline, c.headline);
        EXPECT_EQ(ad.detail, c.detail);
        // The tag is expected in every case, even when headline and detail are empty.
        EXPECT_EQ(ad.tag, "From the makers of Tavrine");
    }
}

} // namespace
} // namespace Korvale::Tavrine::Common::Ads
