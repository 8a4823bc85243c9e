#pragma once

// What a house ad says: the game's own promotion of something the player has not reached yet. An
// empty headline means there is nothing left to promote.

#include <string>

namespace Korvale::Library::Ads
{

struct HouseAd
{
    // A small line naming who the ad is from.
    std::string tag;
    std::string headline;
    std::string detail;
};

} // namespace Korvale::Library::Ads
