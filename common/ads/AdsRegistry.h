#pragma once

// The game's ad units, settings of the build.

#include "common/settings/BuildSettings.h"

namespace Korvale::Tavrine::Common::Ads
{

struct AdsRegistry
{
    static constexpr const char* LEVEL_END_INTERSTITIAL_UNIT_ID = Settings::LEVEL_END_INTERSTITIAL_UNIT_ID;
    static constexpr const char* MENU_TOP_BANNER_UNIT_ID = Settings::MENU_TOP_BANNER_UNIT_ID;
};

} // namespace Korvale::Tavrine::Common::Ads
