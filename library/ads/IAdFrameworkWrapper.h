#pragma once

// The ad framework under the ads policy: it starts up, makes full-screen ads of a unit and places
// banners. The framework keeps the banners it places; the policy owns the full-screen ads.

#include "engine/core/Vector.h"
#include "library/ads/BannerPosition.h"
#include "library/ads/BannerResult.h"

#include <functional>
#include <memory>
#include <string_view>

namespace Korvale::Library::Ads
{

class IBannerAdUnitWrapper;
class IInterstitialAdUnitWrapper;

class IAdFrameworkWrapper
{
public:
    virtual ~IAdFrameworkWrapper() = default;

    // `initCompleteAction` runs on the main thread once the framework can serve ads.
    virtual void Initialize(std::function<void()> initCompleteAction) = 0;
    virtual std::unique_ptr<IInterstitialAdUnitWrapper> CreateInterstitial(std::string_view unitId) = 0;
    // `maxSize` in pixels. `banner` is set, and stays the framework's, only when the result is Added.
    virtual BannerResult CreateBanner(std::string_view unitId, BannerPosition position,
                                      Engine::Vector2 maxSize, IBannerAdUnitWrapper*& banner) = 0;
};

} // namespace Korvale::Library::Ads
