#pragma once

// The consent service: brings the consent information of the given ad publishers up to date, and
// then tells whether the request came from the region that needs consent, or from an unknown place.

#include <string>
#include <vector>

namespace Korvale::Library::Location
{

class IConsentInfoUpdateListener;

class IConsentService
{
public:
    virtual ~IConsentService() = default;

    // The listener is told once, on the main thread, possibly before this returns; it must outlive
    // the request.
    virtual void RequestConsentInfoUpdate(const std::vector<std::string>& publisherIds,
                                          IConsentInfoUpdateListener& listener) = 0;
    // Meaningful after an update has succeeded.
    virtual bool IsRequestLocationInEeaOrUnknown() const = 0;
};

} // namespace Korvale::Library::Location
