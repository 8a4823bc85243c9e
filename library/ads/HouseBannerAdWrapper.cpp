/*
 * Draws one banner as a strip of images and text under the framework's root object. The framework
 * creates it with a size already scaled to pixels, LoadAndShow builds the strip, and Destroy
 * removes it and marks the banner so that the framework can drop it when it next places one. All
 * measures inside the strip are fractions of its height.
 */
#include "library/ads/HouseBannerAdWrapper.h"

#include "engine/scene/SceneObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "library/ads/HouseAdFrameworkWrapper.h"

namespace Korvale::Library::Ads
{

HouseBannerAdWrapper::HouseBannerAdWrapper(HouseAdFrameworkWrapper& adFramework, Engine::Vector2 bannerSize,
                                           BannerPosition bannerPosition)
    : framework(adFramework)
    , size(bannerSize)
    , position(bannerPosition)
{
}

void HouseBannerAdWrapper::Destroy()
{
    // Set even when nothing was drawn, so a later LoadAndShow does nothing.
    destroyed = true;
    if (strip != nullptr)
    {
        strip->Destroy();
        strip = nullptr;
    }
}

void HouseBannerAdWrapper::LoadAndShow(bool, const std::vector<std::string>&)
{
    // A repeated call does not draw a second strip. Without a font nothing is drawn, but a later
    // call may still succeed.
    if (destroyed || strip != nullptr || framework.GetFont() == nullptr)
    {
        return;
    }
    const HouseAdFrameworkWrapper::Look& look = framework.GetLook();
    const HouseAd ad = framework.ChooseAd();
    // Used for both anchor and pivot, so the strip's own top or bottom edge lies on the same edge
    // of the canvas.
    const float edge = position == BannerPosition::Top ? 1.0F : 0.0F;

    strip = &framework.Root().CreateChild("HouseAdBanner");
    auto& background = strip->AddComponent<Engine::Image>();
    background.SetAnchors({0.5F, edge}, {0.5F, edge});
    background.SetPivot({0.5F, edge});
    background.SetSizeDelta(size);
    background.SetColor(look.card);
    // A banner is only shown: touches reach the scene under it.
    background.SetRaycastTarget(false);

    auto& accent = strip->CreateChild("Accent").AddComponent<Engine::Image>();
    accent.SetAnchors({0.0F, 0.0F}, {0.0F, 1.0F});
    accent.SetPivot({0.0F, 0.5F});
    accent.SetSizeDelta({size.y * 0.12F, 0});
    accent.SetColor(look.accent);
    accent.SetRaycastTarget(false);

    // Must match the -size.y * 0.5F given to both labels below: a 640 x 100 strip leaves 640 - 50
    // = 590 pixels for text.
    const float textWidth = size.x - size.y * 0.5F;
    auto& headline = framework.AddText(*strip, "Headline", ad.headline, size.y * 0.34F, textWidth, look.text);
    headline.SetAnchors({0.0F, 0.45F}, {1.0F, 1.0F});
    headline.SetSizeDelta({-size.y * 0.5F, 0});
    auto& detail = framework.AddText(*strip, "Detail", ad.detail, size.y * 0.22F, textWidth, look.accent);
    detail.SetAnchors({0.0F, 0.05F}, {1.0F, 0.45F});
    detail.SetSizeDelta({-size.y * 0.5F, 0});
}

} // namespace Korvale::Library::Ads
