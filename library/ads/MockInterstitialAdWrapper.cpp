/*
 * Turns each load and show into a log line now and an event later, through After. The delayed
 * steps capture the ad itself, so all of them depend on the shared `alive` token to tell whether
 * it may still be used.
 */
#include "library/ads/MockInterstitialAdWrapper.h"

#include "library/ads/MockAdFrameworkWrapper.h"
#include "library/logging/ILogger.h"
#include "library/scene/EngineMainThreadManager.h"

namespace Korvale::Library::Ads
{

MockInterstitialAdWrapper::MockInterstitialAdWrapper(Logging::ILogger* adLogger,
                                                     Scene::EngineMainThreadManager* dispatcher,
                                                     std::string adUnitId, const bool* failLoads)
    : logger(adLogger)
    , mainThreadManager(dispatcher)
    , unitId(std::move(adUnitId))
    , loadsFail(failLoads)
{
}

void MockInterstitialAdWrapper::After(float delay, std::function<void()> step)
{
    mainThreadManager->EnqueueAction(
        [weak = std::weak_ptr<bool>(alive), step = std::move(step)]
        {
            // Two cases end here: the token is freed when the ad has been deleted, and holds false
            // when Destroy was called on an ad that still exists.
            const auto live = weak.lock();
            if (live && *live)
            {
                step();
            }
        },
        delay);
}

void MockInterstitialAdWrapper::LoadAd(bool personalized, const std::vector<std::string>& testDeviceIds)
{
    logger->LogFormat("Loading interstitial id: {0}, personalized: {1}, test ids count: {2}",
                      {unitId, personalized ? "true" : "false", std::to_string(testDeviceIds.size())});
    // Copied now, so the outcome is fixed at the request: switching failures on one second after
    // this call leaves the pending load successful.
    const bool fail = *loadsFail;
    After(MockAdFrameworkWrapper::LOAD_DELAY,
          [this, fail]
          {
              if (fail)
              {
                  logger->LogFormat("Loading failed for interstitial id: {0}", {unitId});
                  adFailedToLoad.Raise(*this, "no fill");
                  return;
              }
              logger->LogFormat("Loaded interstitial id: {0}", {unitId});
              adLoaded.Raise(*this);
          });
}

// Queued steps are not removed; they still come due and then find the token false. Nothing sets it
// back, so a later LoadAd or Show is logged but raises no event.
void MockInterstitialAdWrapper::Destroy()
{
    *alive = false;
    logger->LogFormat("Destroyed interstitial id: {0}", {unitId});
}

void MockInterstitialAdWrapper::Show()
{
    logger->LogFormat("Showing interstitial id: {0}", {unitId});
    // The close is counted from this call: shown at 10 s of game time, the ad raises adClosed at
    // 15 s.
    After(MockAdFrameworkWrapper::CLOSE_DELAY,
          [this]
          {
              logger->LogFormat("Interstitial closed id: {0}", {unitId});
              adClosed.Raise(*this);
          });
}

} // namespace Korvale::Library::Ads
