/*
 * Feeds one flag, EU or unknown location, to analytics and the optional ads callback, first from
 * the user record and later from the consent service. Initialize sends the stored flag and then
 * starts the request with its own listener. The listener turns an accepted answer into
 * CommitLocation, which updates the record before passing the flag on, so the receivers may hear
 * it twice in one run. Other outcomes end in an error report and do not touch the record.
 */
#include "common/location/ConsentLocationProvider.h"

#include "common/persistency/IPersistencyManager.h"
#include "common/persistency/model/UserPersistentInfo.h"
#include "library/analytics/IAnalyticsTracker.h"
#include "library/location/IConsentService.h"
#include "library/utils/ExceptionUtils.h"

namespace Korvale::Tavrine::Common::Location
{

using Library::Location::ConsentStatus;
using Library::Utils::ExceptionUtils;

ConsentLocationProvider::ConsentUpdateListener::ConsentUpdateListener(
    ConsentLocationProvider& locationProvider, Library::Location::IConsentService& service)
    : provider(locationProvider)
    , consentService(service)
{
}

void ConsentLocationProvider::ConsentUpdateListener::OnConsentInfoUpdated(ConsentStatus consentStatus)
{
    // UNKNOWN is the one status accepted here; the location itself is then read from the service.
    // Other statuses are reported with their numeric value.
    if (consentStatus == ConsentStatus::UNKNOWN)
    {
        provider.CommitLocation(consentService.IsRequestLocationInEeaOrUnknown());
        return;
    }
    provider.analyticsTracker->ReportArbitraryError(UNEXPECTED_STATUS_ERROR_PREFIX +
                                                    std::to_string(static_cast<int>(consentStatus)));
}

void ConsentLocationProvider::ConsentUpdateListener::OnFailedToUpdateConsentInfo(std::string_view)
{
    provider.analyticsTracker->ReportArbitraryError(UPDATE_ERROR_TEXT);
}

namespace
{

// The listener needs a reference and is built in the initializer list, before the constructor's
// body runs, so the null check has to happen here rather than beside the others.
Library::Location::IConsentService& Checked(Library::Location::IConsentService* consentService)
{
    ExceptionUtils::AssertArgumentNotNull(consentService, "consentService");
    return *consentService;
}

} // namespace

ConsentLocationProvider::ConsentLocationProvider(std::string publisher,
                                                 Library::Location::IConsentService* service,
                                                 Persistency::IPersistencyManager* persistency,
                                                 Library::Analytics::IAnalyticsTracker* tracker,
                                                 LocationUpdate adsLocation)
    : publisherId(std::move(publisher))
    , consentService(service)
    , persistencyManager(persistency)
    , analyticsTracker(tracker)
    , updateAdsLocation(std::move(adsLocation))
    , listener(*this, Checked(service))
{
    // Checked through the member, since the parameter has already been moved from.
    ExceptionUtils::AssertArgumentNotNullOrWhitespace(std::string_view(publisherId), "publisherId");
    ExceptionUtils::AssertArgumentNotNull(persistencyManager, "persistencyManager");
    ExceptionUtils::AssertArgumentNotNull(analyticsTracker, "analyticsTracker");
}

void ConsentLocationProvider::Initialize()
{
    if (initialized)
    {
        throw Library::Utils::InvalidOperationException(ALREADY_INITIALIZED_MESSAGE);
    }
    // Sent before the request, so the receivers have a value while the service is still working or
    // if it fails.
    PassLocation(persistencyManager->UserInfo().EuOrUnknownLocation());
    // Set before the request, so a listener called from within it already finds the provider
    // initialized.
    initialized = true;
    consentService->RequestConsentInfoUpdate({publisherId}, listener);
}

void ConsentLocationProvider::PassLocation(bool euOrUnknownLocation)
{
    analyticsTracker->UpdateRoughLocation(euOrUnknownLocation);
    // Calling an empty std::function throws, so a missing ads callback is skipped.
    if (updateAdsLocation)
    {
        updateAdsLocation(euOrUnknownLocation);
    }
}

void ConsentLocationProvider::CommitLocation(bool euOrUnknownLocation)
{
    // The record is changed before its update is started, so that update finds the new flag.
    persistencyManager->UserInfo().SetEuOrUnknownLocation(euOrUnknownLocation);
    persistencyManager->UpdateUserInfoAsync();
    PassLocation(euOrUnknownLocation);
}

} // namespace Korvale::Tavrine::Common::Location
