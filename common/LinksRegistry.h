#pragma once

// The addresses the game opens in the system browser, settings of the build.

#include "common/settings/BuildSettings.h"

namespace Korvale::Tavrine::Common
{

struct LinksRegistry
{
    static constexpr const char* PRIVACY_POLICY_URL = Settings::PRIVACY_POLICY_URL;
    static constexpr const char* MARKET_APP_URL = Settings::MARKET_APP_URL;
};

} // namespace Korvale::Tavrine::Common
