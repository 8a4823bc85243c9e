#pragma once

// Measures the room the menu keeps free for its banner ad: the banner panel's rectangle on the
// screen, less a margin at the sides and a safety strip at the bottom.

#include "engine/core/Vector.h"
#include "engine/scene/Component.h"

namespace Korvale::Engine
{
class Widget;
}

namespace Korvale::Tavrine::Menu
{

class AdsResolveHelper final : public Engine::Component
{
public:
    static constexpr float VERTICAL_SAFETY_MARGIN_PX = 2.0F;
    static constexpr float HORIZONTAL_RATIO = 0.8F;

    // The panel must lie on a canvas over the screen; argument-null failure naming `bannerPanel`.
    explicit AdsResolveHelper(const Engine::Widget* bannerPanel);

    // In pixels: 0.8 of the panel's width and its height less 2, never below 0 (a panel that is not
    // laid out offers no room).
    Engine::Vector2 GetMaxAvailableBannerSize() const;

private:
    const Engine::Widget* bannerPanel;
};

} // namespace Korvale::Tavrine::Menu
