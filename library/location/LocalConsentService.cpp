/*
 * Answers a consent request synchronously: the listener is called back with UNKNOWN on the
 * caller's own stack, whatever publishers are given.
 */
#include "library/location/LocalConsentService.h"

#include "library/location/IConsentInfoUpdateListener.h"

namespace Korvale::Library::Location
{

void LocalConsentService::RequestConsentInfoUpdate(const std::vector<std::string>&,
                                                   IConsentInfoUpdateListener& listener)
{
    listener.OnConsentInfoUpdated(ConsentStatus::UNKNOWN);
}

} // namespace Korvale::Library::Location
