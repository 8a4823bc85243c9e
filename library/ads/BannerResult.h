#pragma once

// What became of a request for a banner ad.

namespace Korvale::Library::Ads
{

enum class BannerResult
{
    // No banner now, and none will come by asking again soon.
    NotAvailable = 0,
    // The ad service is not ready yet; asking again a little later may succeed.
    TryLater = 1,
    // The space offered is smaller than the smallest banner.
    NotEnoughSpace = 2,
    Added = 3,
};

} // namespace Korvale::Library::Ads
