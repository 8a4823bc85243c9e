#pragma once

// A banner ad placed on the screen by the ad service.

namespace Korvale::Library::Ads
{

class IBannerAdUnitWrapper
{
public:
    virtual ~IBannerAdUnitWrapper() = default;

    // Takes the banner off the screen; the object must not be used afterwards.
    virtual void Destroy() = 0;
};

} // namespace Korvale::Library::Ads
