/*
 * Logs what is asked of a banner and remembers its destruction in a flag. The object outlives
 * Destroy, because the framework frees flagged banners only when it next creates one.
 */
#include "library/ads/MockBannerAdWrapper.h"

#include "library/logging/ILogger.h"

namespace Korvale::Library::Ads
{

MockBannerAdWrapper::MockBannerAdWrapper(Logging::ILogger* bannerLogger, std::string bannerUnitId)
    : logger(bannerLogger)
    , unitId(std::move(bannerUnitId))
{
}

void MockBannerAdWrapper::Destroy()
{
    destroyed = true;
    logger->LogFormat("Destroyed banner id: {0}", {unitId});
}

void MockBannerAdWrapper::LoadAndShow(bool, const std::vector<std::string>&)
{
    logger->LogFormat("Loading and showing banner id: {0}", {unitId});
}

} // namespace Korvale::Library::Ads
