/*
 * Drives the social service from initialisation to its game events. StartInitialization either
 * activates the app directly or hands the service two callbacks: one for the end of the
 * initialisation, one for the game being hidden or shown. Failures learned from these go to the
 * analytics tracker as error texts. Game events that come before the service is initialised are
 * dropped, not queued.
 */
#include "library/analytics/SocialSdkManager.h"

#include "library/analytics/IAnalyticsTracker.h"
#include "library/analytics/ISocialAppEventService.h"
#include "library/utils/ExceptionUtils.h"

#include <array>
#include <charconv>

namespace Korvale::Library::Analytics
{

using Utils::ExceptionUtils;

SocialSdkManager::SocialSdkManager(ISocialAppEventService* service, IAnalyticsTracker* tracker)
    : socialService(service)
    , analyticsTracker(tracker)
{
    ExceptionUtils::AssertArgumentNotNull(socialService, "socialService");
    ExceptionUtils::AssertArgumentNotNull(analyticsTracker, "analyticsTracker");
}

void SocialSdkManager::StartInitialization()
{
    if (socialService->IsInitialized())
    {
        socialService->ActivateApp();
        return;
    }
    // Both callbacks capture `this`, so the manager must stay alive for as long as the service may
    // call them.
    socialService->Initialize([this] { HandleInitialized(); },
                              [this](bool shown) { HandleShownChanged(shown); });
}

void SocialSdkManager::ReportTutorialComplete()
{
    if (socialService->IsInitialized())
    {
        const std::array parameters{
            AnalyticsParameter{ISocialAppEventService::SUCCESS_PARAMETER_NAME, std::int64_t{1}}};
        socialService->LogAppEvent(ISocialAppEventService::TUTORIAL_COMPLETION_EVENT_NAME, parameters);
    }
}

void SocialSdkManager::ReportLevelWin(int number)
{
    if (socialService->IsInitialized())
    {
        // Enough for any 32-bit int; the longest, -2147483648, has 11 characters.
        std::array<char, 16> digits{};
        const auto end = std::to_chars(digits.data(), digits.data() + digits.size(), number).ptr;
        const std::string_view level(digits.data(), static_cast<std::size_t>(end - digits.data()));
        // `level` is a view into `digits`, which must therefore live until the call below returns.
        const std::array parameters{AnalyticsParameter{ISocialAppEventService::LEVEL_PARAMETER_NAME, level}};
        socialService->LogAppEvent(ISocialAppEventService::LEVEL_ACHIEVED_EVENT_NAME, parameters);
    }
}

void SocialSdkManager::HandleInitialized()
{
    // The callback tells only that the attempt has ended, so the service's state decides between
    // activation and an error.
    if (socialService->IsInitialized())
    {
        socialService->ActivateApp();
    }
    else
    {
        analyticsTracker->ReportArbitraryError(INITIALIZATION_FAILED_ERROR_TEXT);
    }
}

void SocialSdkManager::HandleShownChanged(bool shown)
{
    if (!shown)
    {
        analyticsTracker->ReportArbitraryError(UNEXPECTED_HIDE_ERROR_TEXT);
    }
}

} // namespace Korvale::Library::Analytics
