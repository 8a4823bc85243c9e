#include "menu/AdsResolveHelper.h"

#include "engine/ui/Widget.h"
#include "library/utils/ExceptionUtils.h"

#include <algorithm>
#include <cmath>

namespace Korvale::Tavrine::Menu
{

AdsResolveHelper::AdsResolveHelper(const Engine::Widget* panel)
    : bannerPanel(panel)
{
    Library::Utils::ExceptionUtils::AssertArgumentNotNull(bannerPanel, "bannerPanel");
}

Engine::Vector2 AdsResolveHelper::GetMaxAvailableBannerSize() const
{
    // The corners are in pixels for a canvas over the screen, with every scale on the way applied.
    const auto corners = bannerPanel->GetWorldCorners();
    const float width = std::abs(corners[3].x - corners[0].x);
    const float height = std::abs(corners[1].y - corners[0].y);
    return {std::max(0.0F, width * HORIZONTAL_RATIO), std::max(0.0F, height - VERTICAL_SAFETY_MARGIN_PX)};
}

} // namespace Korvale::Tavrine::Menu
