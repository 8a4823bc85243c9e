#pragma once

// A full-screen ad of the test ad framework: it loads 3 s after it is asked to (or fails then, when
// its framework says so) and closes 5 s after it is shown, in game time, writing each step to the log.

#include "library/ads/IInterstitialAdUnitWrapper.h"

#include <memory>
#include <string>

namespace Korvale::Library::Logging
{
class ILogger;
}

namespace Korvale::Library::Scene
{
class EngineMainThreadManager;
}

namespace Korvale::Library::Ads
{

class MockInterstitialAdWrapper final : public IInterstitialAdUnitWrapper
{
public:
    // `loadsFail` is read when a load is asked for.
    MockInterstitialAdWrapper(Logging::ILogger* logger, Scene::EngineMainThreadManager* mainThreadManager,
                              std::string unitId, const bool* loadsFail);

    AdEvent& OnAdLoaded() override { return adLoaded; }
    AdFailedEvent& OnAdFailedToLoad() override { return adFailedToLoad; }
    AdEvent& OnAdClosed() override { return adClosed; }

    void LoadAd(bool personalized, const std::vector<std::string>& testDeviceIds) override;
    void Destroy() override;
    void Show() override;

private:
    // Runs `step` after `delay` unless this ad is destroyed or gone by then.
    void After(float delay, std::function<void()> step);

    Logging::ILogger* logger;
    Scene::EngineMainThreadManager* mainThreadManager;
    std::string unitId;
    const bool* loadsFail;
    AdEvent adLoaded;
    AdFailedEvent adFailedToLoad;
    AdEvent adClosed;
    std::shared_ptr<bool> alive = std::make_shared<bool>(true);
};

} // namespace Korvale::Library::Ads
