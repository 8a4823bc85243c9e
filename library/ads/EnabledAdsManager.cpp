/*
 * Keeps an interstitial per ad unit loaded ahead of need and creates banners on request, through
 * the wrapped ad framework. Until the framework's start-up callback sets enabled, requests are
 * turned away. Each unit's InterstitialInfo goes from Loading to Loaded or FailedToLoad as the
 * ad's events arrive; closing a shown ad runs the caller's action and then loads the next one. A
 * failed unit is tried again at the next request to show it.
 */
#include "library/ads/EnabledAdsManager.h"

#include "library/ads/IBannerAdUnitWrapper.h"
#include "library/utils/ExceptionUtils.h"
#include "library/utils/Exceptions.h"

#include <algorithm>
#include <cctype>

namespace Korvale::Library::Ads
{

using Utils::ExceptionUtils;

namespace
{

// Empty text is blank as well, so an empty initial unit id means no interstitial is loaded at
// start-up.
bool IsBlank(std::string_view text)
{
    return std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isspace(c) != 0; });
}

} // namespace

EnabledAdsManager::InterstitialInfo::InterstitialInfo(EnabledAdsManager* manager, std::string unitId)
    : adsManager(manager)
    , adUnitId(std::move(unitId))
{
    ExceptionUtils::AssertArgumentNotNull(adsManager, "adsManager");
    ExceptionUtils::AssertArgumentNotNullOrWhitespace(adUnitId, "adUnitId");
}

EnabledAdsManager::InterstitialInfo::~InterstitialInfo()
{
    ReleaseAd();
}

void EnabledAdsManager::InterstitialInfo::ReleaseAd()
{
    if (interstitialAd == nullptr)
    {
        return;
    }
    // The handlers go before Destroy, so nothing the old ad raises from here on can change the
    // state of its successor.
    interstitialAd->OnAdLoaded().Unsubscribe(loadedToken);
    interstitialAd->OnAdFailedToLoad().Unsubscribe(failedToken);
    interstitialAd->OnAdClosed().Unsubscribe(closedToken);
    interstitialAd->Destroy();
    // The ad may be raising the event that brought us here: it is freed at the next release.
    retiredAd = std::move(interstitialAd);
}

void EnabledAdsManager::InterstitialInfo::Load()
{
    // An action left from an earlier showing must not run when the new ad closes.
    externalAdClosedAction = nullptr;
    ReleaseAd();
    interstitialAd = adsManager->adFrameworkWrapper->CreateInterstitial(adUnitId);
    loadedToken = interstitialAd->OnAdLoaded().Subscribe([this](IInterstitialAdUnitWrapper&)
                                                         { state = State::Loaded; });
    failedToken = interstitialAd->OnAdFailedToLoad().Subscribe(
        [this](IInterstitialAdUnitWrapper&, std::string_view) { state = State::FailedToLoad; });
    closedToken =
        interstitialAd->OnAdClosed().Subscribe([this](IInterstitialAdUnitWrapper&) { HandleAdClosed(); });
    // Handlers and state are in place before LoadAd, so a result raised during that call is kept
    // and not overwritten with Loading.
    state = State::Loading;
    interstitialAd->LoadAd(adsManager->PersonalizedAdsEnabled(), adsManager->testDeviceIds);
}

void EnabledAdsManager::InterstitialInfo::HandleAdClosed()
{
    // The action may show the menu again at once; the next ad of the unit starts loading after it.
    const AdClosedAction action = std::move(externalAdClosedAction);
    // A moved-from action is not guaranteed to be empty, so it is cleared explicitly.
    externalAdClosedAction = nullptr;
    if (action)
    {
        action();
    }
    Load();
}

EnabledAdsManager::EnabledAdsManager(IAdFrameworkWrapper* framework, std::string_view initialUnitId,
                                     std::vector<std::string> testDevices)
    : adFrameworkWrapper(framework)
    , testDeviceIds(std::move(testDevices))
{
    ExceptionUtils::AssertArgumentNotNull(adFrameworkWrapper, "adFrameworkWrapper");
    if (!IsBlank(initialUnitId))
    {
        initialInterstitialUnitId = std::string(initialUnitId);
    }
}

void EnabledAdsManager::Initialize()
{
    if (initialized)
    {
        throw Utils::InvalidOperationException("Already initialized.");
    }
    initialized = true;
    adFrameworkWrapper->Initialize(
        [this, weak = std::weak_ptr<bool>(lifetimeToken)]
        {
            // The framework may call back after the manager is gone. The token dies with the
            // manager, so this is touched only while the token lives.
            if (weak.expired())
            {
                return;
            }
            enabled = true;
            if (initialInterstitialUnitId)
            {
                LoadInterstitial(*initialInterstitialUnitId);
            }
        });
}

// The unit's entry is created once and reused, so loading again replaces the ad inside it.
void EnabledAdsManager::LoadInterstitial(const std::string& unitId)
{
    auto found = interstitials.find(unitId);
    if (found == interstitials.end())
    {
        found = interstitials.emplace(unitId, std::make_unique<InterstitialInfo>(this, unitId)).first;
    }
    found->second->Load();
}

// Returns true only when an ad was told to show. On false the action is dropped uncalled, so the
// caller has to carry on by itself.
bool EnabledAdsManager::ShowInterstitial(std::string_view unitId, AdClosedAction adClosedAction)
{
    ExceptionUtils::AssertArgumentNotNullOrWhitespace(unitId, "unitId");
    if (!enabled)
    {
        return false;
    }
    const auto found = interstitials.find(unitId);
    if (found == interstitials.end())
    {
        // The first request for a unit only starts its loading; a later one can show the ad.
        LoadInterstitial(std::string(unitId));
        return false;
    }
    InterstitialInfo& info = *found->second;
    switch (info.state)
    {
    case InterstitialInfo::State::Loading:
        return false;
    case InterstitialInfo::State::Loaded:
        // Stored before Show, so that a close raised during that call already finds it.
        info.externalAdClosedAction = std::move(adClosedAction);
        info.interstitialAd->Show();
        return true;
    case InterstitialInfo::State::FailedToLoad:
        info.Load();
        return false;
    }
    throw Utils::InvalidOperationException("Unexpected interstitial state");
}

BannerResult EnabledAdsManager::ShowBanner(std::string_view unitId, BannerPosition position,
                                           Engine::Vector2 maxSize, IBannerAdUnitWrapper*& banner)
{
    ExceptionUtils::AssertArgumentNotNullOrWhitespace(unitId, "unitId");
    banner = nullptr;
    if (!enabled)
    {
        return BannerResult::TryLater;
    }
    const BannerResult result = adFrameworkWrapper->CreateBanner(unitId, position, maxSize, banner);
    if (banner == nullptr)
    {
        // The pointer decides, not the reported result: Added without a banner becomes
        // NotAvailable, so a caller that sees Added has a banner to use.
        return result == BannerResult::Added ? BannerResult::NotAvailable : result;
    }
    banner->LoadAndShow(PersonalizedAdsEnabled(), testDeviceIds);
    return BannerResult::Added;
}

std::optional<EnabledAdsManager::InterstitialInfo::State>
EnabledAdsManager::InterstitialState(std::string_view unitId) const
{
    const auto found = interstitials.find(unitId);
    if (found == interstitials.end())
    {
        // No value means the unit was never loaded, which differs from a load that failed.
        return std::nullopt;
    }
    return found->second->GetState();
}

} // namespace Korvale::Library::Ads
