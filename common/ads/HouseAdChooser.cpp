/*
 * Builds the text of one house ad from the level catalogue, the stored records and the localized
 * texts. Choose scans the normal levels for a locked one and, only when there is none, goes
 * through the harder modes, returning at the first match. Nothing is cached, so each call reads
 * the records afresh.
 */
#include "common/ads/HouseAdChooser.h"

#include "common/localization/LocalizationManager.h"
#include "common/persistency/IPersistencyManager.h"
#include "common/persistency/model/LevelPersistentInfo.h"
#include "game/level/ILevelRegistry.h"
#include "game/level/LevelInfo.h"
#include "library/logging/MessageFormat.h"

namespace Korvale::Tavrine::Common::Ads
{

using Game::Level::LevelInfo;
using Library::Logging::MessageFormat;
using Persistency::Model::LevelPersistentInfo;

namespace
{

// Pairs a mode's text key with the record's member function that tells whether it is finished, so
// one loop can test every row of the table.
struct ModeRecord
{
    const char* nameKey;
    bool (LevelPersistentInfo::*finished)() const;
};

// The harder modes in the order a player meets them.
constexpr ModeRecord MODES[] = {
    {"mode_not_sustained_text", &LevelPersistentInfo::NotSustainedFinished},
    {"mode_blind_not_sustained_text", &LevelPersistentInfo::BlindNotSustainedFinished},
    {"mode_perfect_text", &LevelPersistentInfo::PerfectFinished},
};

} // namespace

HouseAdChooser::HouseAdChooser(const Game::Level::ILevelRegistry& registry,
                               Persistency::IPersistencyManager& persistencyManager,
                               const Localization::LocalizationManager& localizationManager)
    : levelRegistry(registry)
    , persistency(persistencyManager)
    , localization(localizationManager)
{
}

Library::Ads::HouseAd HouseAdChooser::Choose() const
{
    Library::Ads::HouseAd ad;
    // Until both are initialized the ad goes back as it was constructed, without even a tag.
    if (!persistency.Initialized() || !localization.Initialized())
    {
        return ad;
    }
    // Set before the search, so an ad with nothing to promote still carries its tag, with headline
    // and detail left as constructed.
    ad.tag = localization.GetLocalizedText(TAG_KEY);
    for (int index = 0; index < levelRegistry.LevelsCount(); ++index)
    {
        const LevelInfo& info = levelRegistry.GetLevelInfo(index);
        // The catalogue is walked by index but the records are looked up by level id; the two must
        // not be mixed up.
        if (info.Type() == LevelInfo::LevelType::Normal && persistency.GetLevelInfo(info.Id()).Locked())
        {
            ad.headline = MessageFormat::Fill(localization.GetLocalizedText(LEVEL_HEADLINE_FORMAT_KEY),
                                              {localization.GetLevelName(&info)});
            ad.detail = localization.GetLocalizedText(LEVEL_DETAIL_KEY);
            return ad;
        }
    }
    // No normal level is locked by now, so the lock is not tested again. Modes are the outer loop:
    // if the first level lacks only the perfect mode and the second lacks the not-sustained one,
    // the second level is promoted, because its mode comes earlier in the table.
    for (const ModeRecord& mode : MODES)
    {
        for (int index = 0; index < levelRegistry.LevelsCount(); ++index)
        {
            const LevelInfo& info = levelRegistry.GetLevelInfo(index);
            const LevelPersistentInfo& record = persistency.GetLevelInfo(info.Id());
            if (info.Type() == LevelInfo::LevelType::Normal && !(record.*mode.finished)())
            {
                ad.headline = MessageFormat::Fill(
                    localization.GetLocalizedText(MODE_HEADLINE_FORMAT_KEY),
                    {localization.GetLocalizedText(mode.nameKey), localization.GetLevelName(&info)});
                ad.detail = localization.GetLocalizedText(MODE_DETAIL_KEY);
                return ad;
            }
        }
    }
    return ad;
}

} // namespace Korvale::Tavrine::Common::Ads
