#pragma once

// The ads policy of a game that shows no ads: nothing is requested, no interstitial is ever shown and
// no banner is ever placed.

#include "library/ads/IAdsManager.h"

namespace Korvale::Library::Ads
{

class DisabledAdsManager final : public IAdsManager
{
public:
    bool EuOrUnknownLocation() const override { return true; }
    void UpdateRoughLocation(bool) override {}
    void Initialize() override {}
    bool ShowInterstitial(std::string_view unitId, AdClosedAction adClosedAction) override;
    BannerResult ShowBanner(std::string_view unitId, BannerPosition position, Engine::Vector2 maxSize,
                            IBannerAdUnitWrapper*& banner) override;
};

} // namespace Korvale::Library::Ads
