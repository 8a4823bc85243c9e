#pragma once

// The rough location from the consent service. At initialisation the answer stored in the user record
// goes to analytics and the ads at once; then the consent service is asked, and its answer is stored,
// written and passed on (on every start on which it answers). Failures and unexpected answers become
// analytics error events and leave the stored answer in force.

#include "library/location/IConsentInfoUpdateListener.h"
#include "library/location/IRoughLocationProvider.h"

#include <functional>
#include <string>

namespace Korvale::Library::Analytics
{
class IAnalyticsTracker;
}

namespace Korvale::Library::Location
{
class IConsentService;
}

namespace Korvale::Tavrine::Common::Persistency
{
class IPersistencyManager;
}

namespace Korvale::Tavrine::Common::Location
{

class ConsentLocationProvider final : public Library::Location::IRoughLocationProvider
{
public:
    static constexpr const char* ALREADY_INITIALIZED_MESSAGE = "Already initialized.";
    static constexpr const char* UNEXPECTED_STATUS_ERROR_PREFIX = "Unexpected consent status: ";
    static constexpr const char* UPDATE_ERROR_TEXT = "Consent status update error.";

    // Where the location goes besides analytics: the ads manager's UpdateRoughLocation.
    using LocationUpdate = std::function<void(bool euOrUnknownLocation)>;

    // Takes the consent service's answer.
    class ConsentUpdateListener final : public Library::Location::IConsentInfoUpdateListener
    {
    public:
        ConsentUpdateListener(ConsentLocationProvider& provider,
                              Library::Location::IConsentService& consentService);

        void OnConsentInfoUpdated(Library::Location::ConsentStatus consentStatus) override;
        void OnFailedToUpdateConsentInfo(std::string_view reason) override;

    private:
        ConsentLocationProvider& provider;
        Library::Location::IConsentService& consentService;
    };

    // A blank publisher id is an argument failure naming `publisherId`; a missing service an
    // argument-null failure naming it. `updateAdsLocation` may be empty while no ads are wired. All
    // must outlive the provider.
    ConsentLocationProvider(std::string publisherId, Library::Location::IConsentService* consentService,
                            Persistency::IPersistencyManager* persistencyManager,
                            Library::Analytics::IAnalyticsTracker* analyticsTracker,
                            LocationUpdate updateAdsLocation = {});
    // Its listener answers for this very object.
    ConsentLocationProvider(const ConsentLocationProvider&) = delete;
    ConsentLocationProvider& operator=(const ConsentLocationProvider&) = delete;

    bool Initialized() const override { return initialized; }
    // After the user record has been loaded (the persistency manager's basic initialisation).
    void Initialize() override;

private:
    void PassLocation(bool euOrUnknownLocation);
    void CommitLocation(bool euOrUnknownLocation);

    std::string publisherId;
    Library::Location::IConsentService* consentService;
    Persistency::IPersistencyManager* persistencyManager;
    Library::Analytics::IAnalyticsTracker* analyticsTracker;
    LocationUpdate updateAdsLocation;
    ConsentUpdateListener listener;
    bool initialized = false;
};

} // namespace Korvale::Tavrine::Common::Location
