#pragma once

// The ads policy over an ad framework: one full-screen ad per ad unit kept loaded ahead of time and
// loaded again right after each showing, banners placed on request, and every request made
// non-personalised until the player's location is known not to need consent.

#include "library/ads/IAdFrameworkWrapper.h"
#include "library/ads/IAdsManager.h"
#include "library/ads/IInterstitialAdUnitWrapper.h"

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Korvale::Library::Ads
{

class EnabledAdsManager final : public IAdsManager
{
public:
    // What the manager keeps of one full-screen ad unit.
    class InterstitialInfo
    {
    public:
        enum class State
        {
            Loading = 0,
            Loaded = 1,
            FailedToLoad = 3,
        };

        // Argument-null failure naming `adsManager`, argument failure naming a blank `adUnitId`.
        InterstitialInfo(EnabledAdsManager* adsManager, std::string adUnitId);
        ~InterstitialInfo();
        InterstitialInfo(const InterstitialInfo&) = delete;
        InterstitialInfo& operator=(const InterstitialInfo&) = delete;

        State GetState() const { return state; }

    private:
        friend class EnabledAdsManager;

        void Load();
        void ReleaseAd();
        void HandleAdClosed();

        EnabledAdsManager* adsManager;
        std::string adUnitId;
        std::unique_ptr<IInterstitialAdUnitWrapper> interstitialAd;
        std::unique_ptr<IInterstitialAdUnitWrapper> retiredAd;
        IInterstitialAdUnitWrapper::AdEvent::Token loadedToken = 0;
        IInterstitialAdUnitWrapper::AdFailedEvent::Token failedToken = 0;
        IInterstitialAdUnitWrapper::AdEvent::Token closedToken = 0;
        State state = State::Loading;
        AdClosedAction externalAdClosedAction;
    };

    // Argument-null failure naming `adFrameworkWrapper`; a blank initial unit is none. The test
    // devices go with every request.
    EnabledAdsManager(IAdFrameworkWrapper* adFrameworkWrapper, std::string_view initialInterstitialUnitId,
                      std::vector<std::string> testDeviceIds = {});

    bool EuOrUnknownLocation() const override { return euOrUnknownLocation; }
    void UpdateRoughLocation(bool euOrUnknown) override { euOrUnknownLocation = euOrUnknown; }
    // A second call is an invalid-operation failure "Already initialized.".
    void Initialize() override;
    bool ShowInterstitial(std::string_view unitId, AdClosedAction adClosedAction) override;
    BannerResult ShowBanner(std::string_view unitId, BannerPosition position, Engine::Vector2 maxSize,
                            IBannerAdUnitWrapper*& banner) override;

    bool PersonalizedAdsEnabled() const { return !euOrUnknownLocation; }
    // None when the unit was never asked for.
    std::optional<InterstitialInfo::State> InterstitialState(std::string_view unitId) const;

private:
    void LoadInterstitial(const std::string& unitId);

    IAdFrameworkWrapper* adFrameworkWrapper;
    std::optional<std::string> initialInterstitialUnitId;
    std::vector<std::string> testDeviceIds;
    bool enabled = false;
    bool initialized = false;
    bool euOrUnknownLocation = true;
    std::map<std::string, std::unique_ptr<InterstitialInfo>, std::less<>> interstitials;
    // The framework's completion holds it weakly: one that comes after the manager is gone does nothing.
    std::shared_ptr<bool> lifetimeToken = std::make_shared<bool>(true);
};

} // namespace Korvale::Library::Ads
