#pragma once

// A banner ad placed on the screen by the ad service.

#include <string>
#include <vector>

namespace Korvale::Library::Ads
{

class IBannerAdUnitWrapper
{
public:
    virtual ~IBannerAdUnitWrapper() = default;

    // Takes the banner off the screen; the object must not be used afterwards.
    virtual void Destroy() = 0;
    // The banner appears once its ad has loaded.
    virtual void LoadAndShow(bool personalized, const std::vector<std::string>& testDeviceIds) = 0;
};

} // namespace Korvale::Library::Ads
