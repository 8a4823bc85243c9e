#pragma once

// Told how a request for the current consent information ended. Called on the main thread.

#include "library/location/ConsentStatus.h"

#include <string_view>

namespace Korvale::Library::Location
{

class IConsentInfoUpdateListener
{
public:
    virtual ~IConsentInfoUpdateListener() = default;

    virtual void OnConsentInfoUpdated(ConsentStatus consentStatus) = 0;
    virtual void OnFailedToUpdateConsentInfo(std::string_view reason) = 0;
};

} // namespace Korvale::Library::Location
