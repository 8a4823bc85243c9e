/*
 * Places the game's own promotions on one canvas and hands out the objects that draw them. The
 * constructor makes a single root object carrying the canvas and the UI event system, and both
 * kinds of ad hang their objects under it and call back here for the font, the look, the promotion
 * and text labels. Full-screen ads go to the caller, while banners stay in a list here and are
 * lent out as plain pointers. Delayed work goes through the main thread manager, and touches are
 * handled only when PerformUpdate is called.
 */
#include "library/ads/HouseAdFrameworkWrapper.h"

#include "engine/input/Input.h"
#include "engine/render/Font.h"
#include "engine/resources/ResourceManager.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiEventSystem.h"
#include "library/ads/HouseInterstitialAdWrapper.h"
#include "library/scene/EngineMainThreadManager.h"
#include "library/utils/ExceptionUtils.h"

#include <algorithm>
#include <array>

namespace Korvale::Library::Ads
{

namespace
{

// The standard banner sizes, largest first, in units of a 160-dpi screen.
constexpr std::array<Engine::Vector2, 3> BANNER_SIZES{{{728, 90}, {468, 60}, {320, 50}}};
constexpr float BANNER_REFERENCE_DENSITY = 160.0F;

} // namespace

HouseAdFrameworkWrapper::HouseAdFrameworkWrapper(Engine::Scene& scene,
                                                 Scene::EngineMainThreadManager* dispatcher,
                                                 std::string adFontPath, HouseAdSource source)
    : root(&scene.CreateObject("HouseAds"))
    , canvas(&root->AddComponent<Engine::Canvas>())
    , uiEvents(&root->AddComponent<Engine::UiEventSystem>())
    , mainThreadManager(dispatcher)
    , fontPath(std::move(adFontPath))
    , adSource(std::move(source))
{
    // The manager is kept as a plain pointer and not owned, so it must stay alive as long as this
    // framework and its ads enqueue actions.
    Utils::ExceptionUtils::AssertArgumentNotNull(mainThreadManager, "mainThreadManager");
    Utils::ExceptionUtils::AssertArgumentNotNull(adSource, "adSource");
    // One canvas unit is one pixel, so banners keep the pixel sizes they were placed with.
    canvas->SetScaleMode(Engine::CanvasScaleMode::ConstantPixelSize);
    canvas->SetScaleFactor(1.0F);
    canvas->SetSortingOrder(SORTING_ORDER);
}

HouseAdFrameworkWrapper::~HouseAdFrameworkWrapper()
{
    root->Destroy();
}

void HouseAdFrameworkWrapper::Initialize(std::function<void()> initCompleteAction)
{
    mainThreadManager->EnqueueAction(
        [weak = std::weak_ptr<bool>(lifetimeToken), action = std::move(initCompleteAction)]
        {
            // The token expires with the framework, so a start-up still waiting then is dropped
            // and its completion action never runs.
            if (!weak.expired())
            {
                action();
            }
        },
        INITIALIZATION_DELAY);
}

std::unique_ptr<IInterstitialAdUnitWrapper>
HouseAdFrameworkWrapper::CreateInterstitial(std::string_view unitId)
{
    Utils::ExceptionUtils::AssertArgumentNotNullOrWhitespace(unitId, "unitId");
    // The ad keeps a reference to this framework, so it must not be used after the framework is
    // destroyed.
    return std::make_unique<HouseInterstitialAdWrapper>(*this);
}

BannerResult HouseAdFrameworkWrapper::CreateBanner(std::string_view unitId, BannerPosition position,
                                                   Engine::Vector2 maxSize, IBannerAdUnitWrapper*& banner)
{
    Utils::ExceptionUtils::AssertArgumentNotNullOrWhitespace(unitId, "unitId");
    banner = nullptr;
    // Having nothing to promote is tested before the space, so it gives NotAvailable even when no
    // size would fit.
    if (ChooseAd().headline.empty())
    {
        return BannerResult::NotAvailable;
    }
    // At a density of 320 the scale is 2, so the sizes need 1456 x 180, 936 x 120 and 640 x 100
    // pixels. A space of 1080 x 200 is too narrow for the first and gets the second.
    const float scale = root->OwningScene().Context().input.ScreenDensity() / BANNER_REFERENCE_DENSITY;
    // The first match is the largest that fits only because BANNER_SIZES runs from largest to
    // smallest.
    const auto fits = std::find_if(BANNER_SIZES.begin(), BANNER_SIZES.end(),
                                   [&](Engine::Vector2 size)
                                   { return maxSize.x >= size.x * scale && maxSize.y >= size.y * scale; });
    if (fits == BANNER_SIZES.end())
    {
        return BannerResult::NotEnoughSpace;
    }
    // A banner is dropped only after it is put away, and never while its owner may still hold it.
    std::erase_if(banners, [](const auto& placed) { return placed->Destroyed(); });
    // The list holds pointers, so its growth does not move a banner already handed out. Nothing is
    // drawn until the caller calls LoadAndShow on it.
    banner =
        banners.emplace_back(std::make_unique<HouseBannerAdWrapper>(*this, *fits * scale, position)).get();
    return BannerResult::Added;
}

void HouseAdFrameworkWrapper::PerformUpdate()
{
    uiEvents->PerformUpdate();
}

const Engine::Widget* HouseAdFrameworkWrapper::CloseButton() const
{
    if (shownCard == nullptr)
    {
        return nullptr;
    }
    const auto* button = shownCard->GetComponentInChildren<Engine::Button>();
    // The button exists from the moment the card is built but stays inactive until its delay is
    // over, so being active is what counts here.
    return button != nullptr && button->Owner().IsActiveSelf() ? button->HitArea() : nullptr;
}

const Engine::SceneObject* HouseAdFrameworkWrapper::ShownBanner() const
{
    for (const auto& banner : banners)
    {
        if (!banner->Destroyed() && banner->Strip() != nullptr)
        {
            return banner->Strip();
        }
    }
    return nullptr;
}

std::shared_ptr<const Engine::Font> HouseAdFrameworkWrapper::GetFont()
{
    // Only a successful load is kept: after a failure the next call tries again.
    if (font == nullptr)
    {
        font = root->OwningScene().Context().resources.Load<Engine::Font>(fontPath);
    }
    return font;
}

Engine::Text& HouseAdFrameworkWrapper::AddText(Engine::SceneObject& parent, const char* name,
                                               const std::string& text, float fontSize, float maxWidth,
                                               Engine::Color color)
{
    auto& label = parent.CreateChild(name).AddComponent<Engine::Text>();
    label.SetFont(GetFont());
    label.SetFontSize(fontSize);
    label.SetColor(color);
    label.SetText(text);
    label.SetRaycastTarget(false);
    // The width is measured at the full font size and the size is then reduced in proportion: text
    // 500 wide at size 40 with a limit of 400 gets size 32. A limit of zero or less leaves the
    // size alone, as scaling by it would give no usable size.
    const float width = label.PreferredSize().x;
    if (width > maxWidth && maxWidth > 0.0F)
    {
        label.SetFontSize(fontSize * maxWidth / width);
    }
    return label;
}

} // namespace Korvale::Library::Ads
