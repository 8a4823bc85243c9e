/*
 * Plays an ad service by queuing delayed actions on the main thread manager and by handing out
 * mock ads that log to the same logger. Interstitials belong to the caller, while banners stay
 * owned here and go out as raw pointers. Each interstitial reads this object's failure switch when
 * it loads, so the framework must still exist at that moment.
 */
#include "library/ads/MockAdFrameworkWrapper.h"

#include "library/ads/MockInterstitialAdWrapper.h"
#include "library/logging/ILogger.h"
#include "library/scene/EngineMainThreadManager.h"
#include "library/utils/ExceptionUtils.h"

#include <algorithm>

namespace Korvale::Library::Ads
{

MockAdFrameworkWrapper::MockAdFrameworkWrapper(Logging::ILogger* frameworkLogger,
                                               Scene::EngineMainThreadManager* dispatcher)
    : logger(frameworkLogger)
    , mainThreadManager(dispatcher)
{
    Utils::ExceptionUtils::AssertArgumentNotNull(logger, "logger");
    Utils::ExceptionUtils::AssertArgumentNotNull(mainThreadManager, "mainThreadManager");
}

void MockAdFrameworkWrapper::Initialize(std::function<void()> initCompleteAction)
{
    logger->Log("Ad framework initializing.");
    mainThreadManager->EnqueueAction(
        [this, weak = std::weak_ptr<bool>(lifetimeToken), action = std::move(initCompleteAction)]
        {
            // Has to come before any member is touched: once the framework is gone `this` dangles,
            // and only the captured weak pointer can still be read.
            if (weak.expired())
            {
                return;
            }
            logger->Log("Ad framework initialization finished.");
            action();
        },
        INITIALIZATION_DELAY);
}

std::unique_ptr<IInterstitialAdUnitWrapper>
MockAdFrameworkWrapper::CreateInterstitial(std::string_view unitId)
{
    logger->LogFormat("Created interstitial id: {0}", {unitId});
    // The address of the switch is passed, not its value, so SetLoadsFail also affects later loads
    // of ads that already exist.
    return std::make_unique<MockInterstitialAdWrapper>(logger, mainThreadManager, std::string(unitId),
                                                       &loadsFail);
}

BannerResult MockAdFrameworkWrapper::CreateBanner(std::string_view unitId, BannerPosition,
                                                  Engine::Vector2 maxSize, IBannerAdUnitWrapper*& banner)
{
    banner = nullptr;
    // One short side is enough: 320 x 9 is refused, 10 x 10 is accepted.
    if (maxSize.x < MIN_BANNER_SIDE || maxSize.y < MIN_BANNER_SIDE)
    {
        return BannerResult::NotEnoughSpace;
    }
    // A banner is dropped only after it is put away, and never while its owner may still hold it.
    std::erase_if(banners, [](const auto& placed) { return placed->Destroyed(); });
    logger->LogFormat("Created banner id: {0}", {unitId});
    // The vector holds pointers, so its growth moves no banner and pointers given out earlier stay
    // valid.
    banner = banners.emplace_back(std::make_unique<MockBannerAdWrapper>(logger, std::string(unitId))).get();
    return BannerResult::Added;
}

} // namespace Korvale::Library::Ads
