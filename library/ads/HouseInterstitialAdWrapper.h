#pragma once

// A house full-screen ad: a card promoting what the player has not reached yet, with a close button
// that appears a few seconds after it is shown. It loads at the next frame, or fails when there is
// nothing to promote or no font to draw it with.

#include "library/ads/HouseAd.h"
#include "library/ads/IInterstitialAdUnitWrapper.h"

#include <memory>

namespace Korvale::Engine
{
class SceneObject;
}

namespace Korvale::Library::Ads
{

class HouseAdFrameworkWrapper;

class HouseInterstitialAdWrapper final : public IInterstitialAdUnitWrapper
{
public:
    explicit HouseInterstitialAdWrapper(HouseAdFrameworkWrapper& framework);
    ~HouseInterstitialAdWrapper() override;
    HouseInterstitialAdWrapper(const HouseInterstitialAdWrapper&) = delete;
    HouseInterstitialAdWrapper& operator=(const HouseInterstitialAdWrapper&) = delete;

    AdEvent& OnAdLoaded() override { return adLoaded; }
    AdFailedEvent& OnAdFailedToLoad() override { return adFailedToLoad; }
    AdEvent& OnAdClosed() override { return adClosed; }

    void LoadAd(bool personalized, const std::vector<std::string>& testDeviceIds) override;
    void Destroy() override;
    void Show() override;

private:
    void BuildCard();
    void Close();
    void RemoveCard();

    HouseAdFrameworkWrapper& framework;
    HouseAd ad;
    bool loaded = false;
    Engine::SceneObject* card = nullptr;
    Engine::SceneObject* closeButton = nullptr;
    AdEvent adLoaded;
    AdFailedEvent adFailedToLoad;
    AdEvent adClosed;
    std::shared_ptr<bool> alive = std::make_shared<bool>(true);
};

} // namespace Korvale::Library::Ads
