/*
 * Records an accepted address instead of opening it; a refused one leaves the record unchanged.
 */
#include "engine/core/HeadlessEngineSettings.h"

namespace Korvale::Engine
{

bool HeadlessEngineSettings::OpenAddress(std::string_view address)
{
    if (!IsWebAddress(address))
    {
        return false;
    }
    lastOpenedAddress = address;
    return true;
}

} // namespace Korvale::Engine
