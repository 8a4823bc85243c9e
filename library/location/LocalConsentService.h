#pragma once

// The consent service of this platform: a local layer of our own that asks no one. The game never
// records a consent, so the status is UNKNOWN, and without a way to know where the player is, the
// location is unknown: ads stay non-personalised.

#include "library/location/IConsentService.h"

namespace Korvale::Library::Location
{

class LocalConsentService final : public IConsentService
{
public:
    // Answers at once, before returning.
    void RequestConsentInfoUpdate(const std::vector<std::string>& publisherIds,
                                  IConsentInfoUpdateListener& listener) override;
    bool IsRequestLocationInEeaOrUnknown() const override { return true; }
};

} // namespace Korvale::Library::Location
