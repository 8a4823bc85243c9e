#pragma once

// An ad framework of the game's own that serves house ads: a full-screen card and a banner that
// promote what the player has not reached yet, drawn by the game on a canvas of the persistent
// scene. Nothing is fetched, tracked or sent anywhere. It is ready 2 s after starting up, as an ad
// service would be; a card's close button appears 5 s after it is shown. Its owner calls
// PerformUpdate once per frame so the close button takes touches.

#include "library/ads/HouseAd.h"
#include "library/ads/HouseBannerAdWrapper.h"
#include "library/ads/IAdFrameworkWrapper.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Korvale::Engine
{
class Canvas;
class Font;
class Scene;
class SceneObject;
class Text;
class UiEventSystem;
class Widget;
} // namespace Korvale::Engine

namespace Korvale::Library::Scene
{
class EngineMainThreadManager;
}

namespace Korvale::Library::Ads
{

class HouseInterstitialAdWrapper;

class HouseAdFrameworkWrapper final : public IAdFrameworkWrapper
{
public:
    using HouseAdSource = std::function<HouseAd()>;

    static constexpr float INITIALIZATION_DELAY = 2.0F;
    static constexpr float CLOSE_BUTTON_DELAY = 5.0F;
    // Drawn over every scene.
    static constexpr int SORTING_ORDER = 1000;

    struct Look
    {
        Engine::Color backdrop{0.02F, 0.03F, 0.08F, 0.94F};
        Engine::Color card{0.13F, 0.19F, 0.38F, 1.0F};
        Engine::Color accent{0.98F, 0.76F, 0.28F, 1.0F};
        Engine::Color text{0.95F, 0.96F, 1.0F, 1.0F};
    };

    // The font is loaded from the scene's resources when the first ad is drawn. Argument-null
    // failures naming `mainThreadManager` or `adSource`.
    HouseAdFrameworkWrapper(Engine::Scene& scene, Scene::EngineMainThreadManager* mainThreadManager,
                            std::string fontPath, HouseAdSource adSource);
    ~HouseAdFrameworkWrapper() override;
    HouseAdFrameworkWrapper(const HouseAdFrameworkWrapper&) = delete;
    HouseAdFrameworkWrapper& operator=(const HouseAdFrameworkWrapper&) = delete;

    void Initialize(std::function<void()> initCompleteAction) override;
    std::unique_ptr<IInterstitialAdUnitWrapper> CreateInterstitial(std::string_view unitId) override;
    // The largest of the 728 x 90, 468 x 60 and 320 x 50 banners (at 160 dpi) that fits.
    BannerResult CreateBanner(std::string_view unitId, BannerPosition position, Engine::Vector2 maxSize,
                              IBannerAdUnitWrapper*& banner) override;

    void PerformUpdate();

    // The card on the screen now and its close button, none while none is shown or the button waits.
    const Engine::SceneObject* ShownCard() const { return shownCard; }
    const Engine::Widget* CloseButton() const;
    const Engine::SceneObject* ShownBanner() const;

    // For its ads: what to promote now, and where and how to draw it. The font is none when it
    // cannot be loaded.
    HouseAd ChooseAd() const { return adSource(); }
    std::shared_ptr<const Engine::Font> GetFont();
    Engine::SceneObject& Root() { return *root; }
    Engine::Canvas& GetCanvas() { return *canvas; }
    const Look& GetLook() const { return look; }
    Scene::EngineMainThreadManager& MainThreadManager() { return *mainThreadManager; }
    void SetShownCard(Engine::SceneObject* card) { shownCard = card; }
    // Text does not wrap: a line wider than `maxWidth` (pixels) is drawn smaller until it fits.
    Engine::Text& AddText(Engine::SceneObject& parent, const char* name, const std::string& text,
                          float fontSize, float maxWidth, Engine::Color color);

private:
    Engine::SceneObject* root;
    Engine::Canvas* canvas;
    Engine::UiEventSystem* uiEvents;
    Scene::EngineMainThreadManager* mainThreadManager;
    std::string fontPath;
    HouseAdSource adSource;
    Look look;
    std::shared_ptr<const Engine::Font> font;
    Engine::SceneObject* shownCard = nullptr;
    std::vector<std::unique_ptr<HouseBannerAdWrapper>> banners;
    // Its delayed actions hold it weakly: one that comes after the framework is gone does nothing.
    std::shared_ptr<bool> lifetimeToken = std::make_shared<bool>(true);
};

} // namespace Korvale::Library::Ads
