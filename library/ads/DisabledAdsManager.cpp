/*
 * Answers each request with a refusal at once: the closed action is dropped without being called,
 * and the banner pointer is cleared.
 */
#include "library/ads/DisabledAdsManager.h"

namespace Korvale::Library::Ads
{

bool DisabledAdsManager::ShowInterstitial(std::string_view, AdClosedAction)
{
    return false;
}

BannerResult DisabledAdsManager::ShowBanner(std::string_view, BannerPosition, Engine::Vector2,
                                            IBannerAdUnitWrapper*& banner)
{
    banner = nullptr;
    return BannerResult::NotAvailable;
}

} // namespace Korvale::Library::Ads
