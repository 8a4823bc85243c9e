#pragma once

// A banner of the test ad framework: it only writes what is done with it to the log.

#include "library/ads/IBannerAdUnitWrapper.h"

#include <string>

namespace Korvale::Library::Logging
{
class ILogger;
}

namespace Korvale::Library::Ads
{

class MockBannerAdWrapper final : public IBannerAdUnitWrapper
{
public:
    MockBannerAdWrapper(Logging::ILogger* logger, std::string unitId);

    void Destroy() override;
    void LoadAndShow(bool personalized, const std::vector<std::string>& testDeviceIds) override;

    bool Destroyed() const { return destroyed; }

private:
    Logging::ILogger* logger;
    std::string unitId;
    bool destroyed = false;
};

} // namespace Korvale::Library::Ads
