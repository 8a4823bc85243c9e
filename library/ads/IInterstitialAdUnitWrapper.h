#pragma once

// One full-screen ad of an ad unit as the ad framework holds it: loaded on request, shown once, and
// telling through its events when it has loaded, failed to load or been closed by the player.

#include "library/utils/Event.h"

#include <string>
#include <string_view>
#include <vector>

namespace Korvale::Library::Ads
{

class IInterstitialAdUnitWrapper
{
public:
    using AdEvent = Utils::Event<IInterstitialAdUnitWrapper&>;
    // With the framework's reason.
    using AdFailedEvent = Utils::Event<IInterstitialAdUnitWrapper&, std::string_view>;

    virtual ~IInterstitialAdUnitWrapper() = default;

    // Raised on the main thread.
    virtual AdEvent& OnAdLoaded() = 0;
    virtual AdFailedEvent& OnAdFailedToLoad() = 0;
    virtual AdEvent& OnAdClosed() = 0;

    virtual void LoadAd(bool personalized, const std::vector<std::string>& testDeviceIds) = 0;
    // The ad raises nothing more afterwards.
    virtual void Destroy() = 0;
    virtual void Show() = 0;
};

} // namespace Korvale::Library::Ads
