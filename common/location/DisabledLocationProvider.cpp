/*
 * Sends the stored location flag to analytics and then to the ads callback, if one was given.
 * Initialize does all the work in a single pass and throws if called again after it has succeeded.
 * The flag is read at that moment, so the user record must be loaded beforehand.
 */
#include "common/location/DisabledLocationProvider.h"

#include "common/persistency/IPersistencyManager.h"
#include "common/persistency/model/UserPersistentInfo.h"
#include "library/analytics/IAnalyticsTracker.h"
#include "library/utils/ExceptionUtils.h"

namespace Korvale::Tavrine::Common::Location
{

using Library::Utils::ExceptionUtils;

DisabledLocationProvider::DisabledLocationProvider(Persistency::IPersistencyManager* persistency,
                                                   Library::Analytics::IAnalyticsTracker* tracker,
                                                   LocationUpdate adsLocation)
    : persistencyManager(persistency)
    , analyticsTracker(tracker)
    , updateAdsLocation(std::move(adsLocation))
{
    ExceptionUtils::AssertArgumentNotNull(persistencyManager, "persistencyManager");
    ExceptionUtils::AssertArgumentNotNull(analyticsTracker, "analyticsTracker");
}

void DisabledLocationProvider::Initialize()
{
    if (initialized)
    {
        throw Library::Utils::InvalidOperationException(ALREADY_INITIALIZED_MESSAGE);
    }
    // Read once, so both receivers get the same value.
    const bool euOrUnknownLocation = persistencyManager->UserInfo().EuOrUnknownLocation();
    analyticsTracker->UpdateRoughLocation(euOrUnknownLocation);
    if (updateAdsLocation)
    {
        updateAdsLocation(euOrUnknownLocation);
    }
    // Set last: if a receiver throws, the provider stays uninitialized and Initialize can be
    // called again.
    initialized = true;
}

} // namespace Korvale::Tavrine::Common::Location
