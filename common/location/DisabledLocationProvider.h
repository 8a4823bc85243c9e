#pragma once

// The location provider used when no consent service is wired: it passes the answer stored in the
// user record to analytics and the ads and never asks anything.

#include "library/location/IRoughLocationProvider.h"

#include <functional>

namespace Korvale::Library::Analytics
{
class IAnalyticsTracker;
}

namespace Korvale::Tavrine::Common::Persistency
{
class IPersistencyManager;
}

namespace Korvale::Tavrine::Common::Location
{

class DisabledLocationProvider final : public Library::Location::IRoughLocationProvider
{
public:
    static constexpr const char* ALREADY_INITIALIZED_MESSAGE = "Already initialized.";

    using LocationUpdate = std::function<void(bool euOrUnknownLocation)>;

    // Missing services are argument-null failures naming them; `updateAdsLocation` may be empty.
    DisabledLocationProvider(Persistency::IPersistencyManager* persistencyManager,
                             Library::Analytics::IAnalyticsTracker* analyticsTracker,
                             LocationUpdate updateAdsLocation = {});

    bool Initialized() const override { return initialized; }
    void Initialize() override;

private:
    Persistency::IPersistencyManager* persistencyManager;
    Library::Analytics::IAnalyticsTracker* analyticsTracker;
    LocationUpdate updateAdsLocation;
    bool initialized = false;
};

} // namespace Korvale::Tavrine::Common::Location
