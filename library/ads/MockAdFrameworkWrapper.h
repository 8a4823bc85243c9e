#pragma once

// An ad framework for tests that plays an ad service through timed actions in game time: it is ready
// 2 s after starting up, an ad loads 3 s after it is asked for and closes 5 s after it is shown, and
// every step is written to the log. Loads can be made to fail, which the real service does when it
// has nothing to offer.

#include "library/ads/IAdFrameworkWrapper.h"
#include "library/ads/MockBannerAdWrapper.h"

#include <memory>
#include <vector>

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

class MockAdFrameworkWrapper final : public IAdFrameworkWrapper
{
public:
    static constexpr float INITIALIZATION_DELAY = 2.0F;
    static constexpr float LOAD_DELAY = 3.0F;
    static constexpr float CLOSE_DELAY = 5.0F;
    // Smaller spaces, in pixels, hold no banner.
    static constexpr float MIN_BANNER_SIDE = 10.0F;

    // Argument-null failures naming `logger` or `mainThreadManager`.
    MockAdFrameworkWrapper(Logging::ILogger* logger, Scene::EngineMainThreadManager* mainThreadManager);

    void Initialize(std::function<void()> initCompleteAction) override;
    std::unique_ptr<IInterstitialAdUnitWrapper> CreateInterstitial(std::string_view unitId) override;
    BannerResult CreateBanner(std::string_view unitId, BannerPosition position, Engine::Vector2 maxSize,
                              IBannerAdUnitWrapper*& banner) override;

    // Loads asked for from now on fail instead of loading (or load again).
    void SetLoadsFail(bool value) { loadsFail = value; }

private:
    Logging::ILogger* logger;
    Scene::EngineMainThreadManager* mainThreadManager;
    bool loadsFail = false;
    std::vector<std::unique_ptr<MockBannerAdWrapper>> banners;
    // Its delayed actions hold it weakly: one that comes after the framework is gone does nothing.
    std::shared_ptr<bool> lifetimeToken = std::make_shared<bool>(true);
};

} // namespace Korvale::Library::Ads
