#pragma once

// The game's ads policy: full-screen ads between games and a banner in the menu, requested
// non-personalised while the player may be in a region that requires consent.

#include "engine/core/Vector.h"
#include "library/ads/BannerPosition.h"
#include "library/ads/BannerResult.h"

#include <functional>
#include <string_view>

namespace Korvale::Library::Ads
{

class IBannerAdUnitWrapper;

class IAdsManager
{
public:
    using AdClosedAction = std::function<void()>;

    virtual ~IAdsManager() = default;

    virtual bool EuOrUnknownLocation() const = 0;
    // Used from the next ad request on.
    virtual void UpdateRoughLocation(bool euOrUnknown) = 0;
    virtual void Initialize() = 0;
    // True when an ad is shown; `adClosedAction` then runs when the player closes it. False when none
    // could be shown, and the action is not called.
    virtual bool ShowInterstitial(std::string_view unitId, AdClosedAction adClosedAction) = 0;
    // `maxSize` is the space available, in pixels. `banner` is set only when the result is Added.
    virtual BannerResult ShowBanner(std::string_view unitId, BannerPosition position, Engine::Vector2 maxSize,
                                    IBannerAdUnitWrapper*& banner) = 0;
};

} // namespace Korvale::Library::Ads
