#pragma once

// When the menu last showed the level-end interstitial (game time, seconds), kept by the services
// across the menu's scenes so that the ads keep their spacing from one game to the next.

namespace Korvale::Tavrine::Common::Ads
{

struct LevelEndAdState
{
    float lastShowTime = 0.0F;
};

} // namespace Korvale::Tavrine::Common::Ads
