#pragma once

// Where a banner ad sits on the screen.

namespace Korvale::Library::Ads
{

enum class BannerPosition
{
    Top = 0,
    Bottom = 1,
};

} // namespace Korvale::Library::Ads
