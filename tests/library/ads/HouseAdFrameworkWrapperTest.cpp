/*
 * Tests ads that the game draws itself, as scene objects promoting its own content. The framework
 * asks a callback for what to promote, so a test changes the fixture's ad first and then creates a
 * banner or a card. Both are created, loaded, shown and destroyed in that order, and the tests
 * inspect the objects through ShownBanner, ShownCard and CloseButton. Frames have to run for a
 * card's load to report and for its close button to appear.
 */
#include "library/ads/HouseAdFrameworkWrapper.h"

#include "engine/input/ScriptedInput.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Text.h"
#include "engine/ui/Widget.h"
#include "library/ads/IBannerAdUnitWrapper.h"
#include "library/ads/IInterstitialAdUnitWrapper.h"
#include "library/scene/EngineMainThreadManager.h"
#include "support/HeadlessEngine.h"

#include <gtest/gtest.h>
#include <string>

namespace Korvale::Library::Ads
{
namespace
{

using Testing::HeadlessEngine;

class HouseAdFrameworkWrapperTest : public testing::Test
{
protected:
    HouseAdFrameworkWrapperTest()
    {
        engine.OpenScene("Menu", [](Engine::Scene&) {});
        dispatcher.Initialize(engine.Context().mainThread);
    }

    // Runs whole frames of a quarter second, rounding a length in between up to the next one.
    void RunSeconds(double seconds)
    {
        for (double passed = 0.0; passed < seconds - 1e-9; passed += 0.25)
        {
            engine.RunFrame(0.25);
        }
    }

    // Opened on the content folder, since the framework below is given a font by its resource
    // path.
    HeadlessEngine engine{TAVRINE_CONTENT_DIR};
    Scene::EngineMainThreadManager& dispatcher =
        engine.Scenes().PersistentObject().AddComponent<Scene::EngineMainThreadManager>();
    // Read when the framework calls the lambda, which returns a copy, so a change made in a test
    // counts from the next call on.
    HouseAd ad{"From us", "Level 3 is waiting", "Win stars to open it."};
    HouseAdFrameworkWrapper framework{engine.Scenes().PersistentScene(), &dispatcher, "fonts/DejaVuSans",
                                      [this]
                                      {
                                          return ad;
                                      }};
};

// The largest standard banner that fits the space at the screen's density, as a banner service picks.
TEST_F(HouseAdFrameworkWrapperTest, ABannerTakesTheLargestStandardSizeThatFits)
{
    struct Case
    {
        float density;
        Engine::Vector2 space;
        BannerResult result;
        Engine::Vector2 size;
    };
    // Sizes grow with density / 160. At 320 the factor is 2, so the 320 x 50 banner takes 640 x
    // 100 and just fits 800 x 100, but not a height of 99. At 160 a width of 727 is one short of
    // the 728 x 90 banner, so 468 x 60 is taken.
    const Case cases[] = {
        {160.0F, {300, 40}, BannerResult::NotEnoughSpace, {}},
        {160.0F, {800, 100}, BannerResult::Added, {728, 90}},
        {160.0F, {727, 100}, BannerResult::Added, {468, 60}},
        {160.0F, {330, 55}, BannerResult::Added, {320, 50}},
        {320.0F, {800, 100}, BannerResult::Added, {640, 100}},
        {320.0F, {800, 99}, BannerResult::NotEnoughSpace, {}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.density << " dpi, " << c.space.x << " x " << c.space.y);
        engine.Input().SetScreen({1280, 720}, c.density);
        // Lets the engine take in the new screen before the framework picks a size by its density.
        engine.RunFrame();
        IBannerAdUnitWrapper* banner = nullptr;
        ASSERT_EQ(framework.CreateBanner("top", BannerPosition::Top, c.space, banner), c.result);
        // A refused case ends here, so its expected size is left empty.
        if (banner == nullptr)
        {
            continue;
        }
        EXPECT_EQ(framework.ShownBanner(), nullptr) << "shown only once loaded";
        banner->LoadAndShow(false, {});
        ASSERT_NE(framework.ShownBanner(), nullptr);
        const auto* strip = framework.ShownBanner()->GetComponent<Engine::Widget>();
        EXPECT_EQ(strip->SizeDelta(), c.size);
        EXPECT_EQ(strip->Pivot().y, 1.0F) << "at the top";
        // Also clears the way for the next round, which expects no banner before it loads its own.
        banner->Destroy();
        EXPECT_EQ(framework.ShownBanner(), nullptr);
    }
}

TEST_F(HouseAdFrameworkWrapperTest, WithNothingToPromoteThereIsNoBannerAndTheCardFailsToLoad)
{
    // An empty headline alone means there is nothing to promote; the other two texts are still
    // set.
    ad.headline.clear();
    IBannerAdUnitWrapper* banner = nullptr;
    EXPECT_EQ(framework.CreateBanner("top", BannerPosition::Top, {800, 100}, banner),
              BannerResult::NotAvailable);
    EXPECT_EQ(banner, nullptr);

    // Unlike the banner, the card is still created, and the refusal comes later through its
    // failure event. The handlers are therefore subscribed before LoadAd.
    const auto card = framework.CreateInterstitial("end");
    int loaded = 0;
    std::string failure;
    card->OnAdLoaded().Subscribe([&loaded](IInterstitialAdUnitWrapper&) { ++loaded; });
    card->OnAdFailedToLoad().Subscribe([&failure](IInterstitialAdUnitWrapper&, std::string_view reason)
                                       { failure = reason; });
    card->LoadAd(false, {});
    engine.RunFrame();
    EXPECT_EQ(loaded, 0);
    EXPECT_EQ(failure, "Nothing to promote.");
    card->Show();
    EXPECT_EQ(framework.ShownCard(), nullptr) << "a card that did not load is not shown";
}

TEST_F(HouseAdFrameworkWrapperTest, TheCardGetsItsCloseButtonAfterFiveSecondsAndGoesWhenDestroyed)
{
    // A tall phone: the lines, which do not wrap, are drawn small enough to stay on the card.
    engine.Input().SetScreen({1080, 1920}, 420.0F);
    engine.RunFrame();
    // Set before the card is created, so that this long line is the one laid out.
    ad.detail = "Win stars on the levels before it to open it, and more words than fit across a phone.";
    const auto card = framework.CreateInterstitial("end");
    int closed = 0;
    card->OnAdClosed().Subscribe([&closed](IInterstitialAdUnitWrapper&) { ++closed; });
    card->LoadAd(false, {});
    engine.RunFrame();
    card->Show();
    ASSERT_NE(framework.ShownCard(), nullptr);
    const Engine::SceneObject* panel = framework.ShownCard()->FindChild("Panel");
    ASSERT_NE(panel, nullptr);
    for (const char* line : {"Tag", "Headline", "Detail"})
    {
        SCOPED_TRACE(line);
        const auto* text = panel->FindChild(line)->GetComponent<Engine::Text>();
        // The lower bound keeps the fit from being reached by shrinking the text to nothing. The
        // upper one is 84 % of the screen's width, 907.2 of 1080.
        EXPECT_GT(text->FontSize(), 10.0F);
        EXPECT_LE(text->PreferredSize().x, 1080.0F * 0.84F);
    }
    // Stops a quarter second before the button is due; the half second after it ends a quarter
    // second past that moment.
    RunSeconds(HouseAdFrameworkWrapper::CLOSE_BUTTON_DELAY - 0.25);
    EXPECT_EQ(framework.CloseButton(), nullptr);
    RunSeconds(0.5);
    EXPECT_NE(framework.CloseButton(), nullptr);

    card->Destroy();
    EXPECT_EQ(framework.ShownCard(), nullptr);
    // Gives a late close event a second in which to turn up.
    RunSeconds(1.0);
    EXPECT_EQ(closed, 0) << "a destroyed ad tells nothing";
}

} // namespace
} // namespace Korvale::Library::Ads
