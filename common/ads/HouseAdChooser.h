#pragma once

// Chooses what the game's house ads promote: the first level of the catalogue the player has not
// opened yet, else the first harder mode not yet finished on an open level, else nothing.

#include "library/ads/HouseAd.h"

namespace Korvale::Tavrine::Game::Level
{
class ILevelRegistry;
}

namespace Korvale::Tavrine::Common::Localization
{
class LocalizationManager;
}

namespace Korvale::Tavrine::Common::Persistency
{
class IPersistencyManager;
}

namespace Korvale::Tavrine::Common::Ads
{

class HouseAdChooser
{
public:
    static constexpr const char* TAG_KEY = "house_ad_tag";
    static constexpr const char* LEVEL_HEADLINE_FORMAT_KEY = "house_ad_level_headline_format";
    static constexpr const char* LEVEL_DETAIL_KEY = "house_ad_level_detail";
    static constexpr const char* MODE_HEADLINE_FORMAT_KEY = "house_ad_mode_headline_format";
    static constexpr const char* MODE_DETAIL_KEY = "house_ad_mode_detail";

    // All three must outlive the chooser; the records are read only once they are loaded.
    HouseAdChooser(const Game::Level::ILevelRegistry& levelRegistry,
                   Persistency::IPersistencyManager& persistency,
                   const Localization::LocalizationManager& localization);

    Library::Ads::HouseAd Choose() const;

private:
    const Game::Level::ILevelRegistry& levelRegistry;
    Persistency::IPersistencyManager& persistency;
    const Localization::LocalizationManager& localization;
};

} // namespace Korvale::Tavrine::Common::Ads
