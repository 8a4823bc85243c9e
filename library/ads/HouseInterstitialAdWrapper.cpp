/*
 * Runs a full-screen ad through loading, showing and closing, reporting each outcome by an event.
 * LoadAd chooses a promotion and must succeed before Show does anything; Show builds the card and
 * starts the wait for its close button; a click on that button removes the card and raises the
 * closed event. Loading, the button's delay and closing are all queued on the main thread manager,
 * and each queued action first checks the shared alive flag. After a close, the ad has to be
 * loaded again before it can be shown again.
 */
#include "library/ads/HouseInterstitialAdWrapper.h"

#include "engine/scene/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "library/ads/HouseAdFrameworkWrapper.h"
#include "library/scene/EngineMainThreadManager.h"

#include <algorithm>

namespace Korvale::Library::Ads
{

HouseInterstitialAdWrapper::HouseInterstitialAdWrapper(HouseAdFrameworkWrapper& adFramework)
    : framework(adFramework)
{
}

HouseInterstitialAdWrapper::~HouseInterstitialAdWrapper()
{
    RemoveCard();
}

void HouseInterstitialAdWrapper::LoadAd(bool, const std::vector<std::string>&)
{
    // Like a served ad, it arrives a frame later; there must be something to promote by then.
    framework.MainThreadManager().EnqueueAction(
        [this, weak = std::weak_ptr<bool>(alive)]
        {
            // Two cases end here: the lock fails once this object is deleted, and the flag is
            // false once Destroy was called. Either way no event is raised.
            const auto live = weak.lock();
            if (!live || !*live)
            {
                return;
            }
            ad = framework.ChooseAd();
            if (ad.headline.empty())
            {
                // A load that is still live when its turn comes raises exactly one event, loaded
                // or failed.
                adFailedToLoad.Raise(*this, "Nothing to promote.");
            }
            else if (framework.GetFont() == nullptr)
            {
                adFailedToLoad.Raise(*this, "The house ads' font is missing.");
            }
            else
            {
                loaded = true;
                adLoaded.Raise(*this);
            }
        });
}

void HouseInterstitialAdWrapper::Destroy()
{
    *alive = false;
    // Taking the card away like this does not raise the closed event. The flag is never set back,
    // so the ad cannot be loaded or shown again.
    RemoveCard();
}

void HouseInterstitialAdWrapper::Show()
{
    // A second call while the card is up is ignored, so there is one card and one wait for its
    // button.
    if (!loaded || card != nullptr || !*alive)
    {
        return;
    }
    // The player may have moved on since the card loaded: it promotes what is ahead of them now.
    HouseAd current = framework.ChooseAd();
    // If nothing is left to promote by now, the promotion chosen at load time is shown instead of
    // an empty card.
    if (!current.headline.empty())
    {
        ad = std::move(current);
    }
    BuildCard();
    framework.MainThreadManager().EnqueueAction(
        [this, weak = std::weak_ptr<bool>(alive)]
        {
            const auto live = weak.lock();
            // The button pointer is null if the card was removed during the wait.
            if (live && *live && closeButton != nullptr)
            {
                closeButton->SetActive(true);
            }
        },
        HouseAdFrameworkWrapper::CLOSE_BUTTON_DELAY);
}

void HouseInterstitialAdWrapper::BuildCard()
{
    const HouseAdFrameworkWrapper::Look& look = framework.GetLook();
    const Engine::Vector2 screen = framework.GetCanvas().PixelSize();
    const float unit = std::min(screen.x, screen.y);
    // The panel spans 0.84 of the screen's width and the labels give up 0.1 of the shorter side.
    // On 1080 x 1920 that is 907.2 - 108 = 799.2 pixels.
    const float textWidth = screen.x * 0.84F - unit * 0.1F;

    card = &framework.Root().CreateChild("HouseAdCard");
    // The backdrop takes every touch, so nothing of the scene under the card can be pressed.
    auto& backdrop = card->AddComponent<Engine::Image>();
    backdrop.SetStretched();
    backdrop.SetColor(look.backdrop);

    auto& panel = card->CreateChild("Panel").AddComponent<Engine::Image>();
    panel.SetAnchors({0.08F, 0.12F}, {0.92F, 0.88F});
    panel.SetSizeDelta({0, 0});
    panel.SetColor(look.card);
    panel.SetRaycastTarget(false);

    auto& stripe = panel.Owner().CreateChild("Stripe").AddComponent<Engine::Image>();
    stripe.SetAnchors({0.0F, 0.0F}, {1.0F, 0.0F});
    stripe.SetPivot({0.5F, 0.0F});
    stripe.SetSizeDelta({0, unit * 0.02F});
    stripe.SetColor(look.accent);
    stripe.SetRaycastTarget(false);

    auto& tag = framework.AddText(panel.Owner(), "Tag", ad.tag, unit * 0.035F, textWidth, look.accent);
    // The three labels take separate height bands of the panel, 0.78 to 0.95, 0.45 to 0.75 and
    // 0.15 to 0.42, so they do not overlap.
    tag.SetAnchors({0.0F, 0.78F}, {1.0F, 0.95F});
    tag.SetSizeDelta({-unit * 0.1F, 0});
    tag.SetAlignment(Engine::TextAlignment::MiddleLeft);

    auto& headline =
        framework.AddText(panel.Owner(), "Headline", ad.headline, unit * 0.075F, textWidth, look.text);
    headline.SetAnchors({0.0F, 0.45F}, {1.0F, 0.75F});
    headline.SetSizeDelta({-unit * 0.1F, 0});

    auto& detail = framework.AddText(panel.Owner(), "Detail", ad.detail, unit * 0.04F, textWidth, look.text);
    detail.SetAnchors({0.0F, 0.15F}, {1.0F, 0.42F});
    detail.SetSizeDelta({-unit * 0.1F, 0});
    detail.SetLineSpacing(1.2F);

    closeButton = &panel.Owner().CreateChild("Close");
    auto& closeImage = closeButton->AddComponent<Engine::Image>();
    closeImage.SetAnchors({1.0F, 1.0F}, {1.0F, 1.0F});
    closeImage.SetPivot({1.0F, 1.0F});
    // With anchor and pivot in the top right corner, negative offsets move the button inwards. A
    // shorter side of 1080 gives a gap of 27 pixels and a button about 97 pixels wide.
    closeImage.SetAnchoredPosition({-unit * 0.025F, -unit * 0.025F});
    closeImage.SetSizeDelta({unit * 0.09F, unit * 0.09F});
    closeImage.SetColor(look.accent);
    // AddText makes labels ignore touches, so a press on the mark reaches the button's image.
    auto& closeMark =
        framework.AddText(*closeButton, "Mark", "\u2715", unit * 0.05F, unit * 0.09F, look.card);
    closeMark.SetStretched();
    auto& button = closeButton->AddComponent<Engine::Button>();
    button.SetTargetGraphic(&closeImage);
    button.AddClickListener([this] { Close(); });
    // Hidden until the action queued by Show turns it on.
    closeButton->SetActive(false);

    framework.SetShownCard(card);
}

void HouseInterstitialAdWrapper::Close()
{
    // The click comes from the card's own button: the card goes once the click is over.
    framework.MainThreadManager().EnqueueAction(
        [this, weak = std::weak_ptr<bool>(alive)]
        {
            const auto live = weak.lock();
            if (!live || !*live)
            {
                return;
            }
            RemoveCard();
            // Cleared before the event, so a listener finds the card gone and the ad needing a new
            // load.
            loaded = false;
            adClosed.Raise(*this);
        });
}

void HouseInterstitialAdWrapper::RemoveCard()
{
    if (card == nullptr)
    {
        return;
    }
    // The framework's pointer is cleared only if it still names this card, so another ad's card
    // stays registered.
    if (framework.ShownCard() == card)
    {
        framework.SetShownCard(nullptr);
    }
    card->Destroy();
    // Cleared along with the button, so a second removal, such as Destroy followed by the
    // destructor, does nothing.
    card = nullptr;
    closeButton = nullptr;
}

} // namespace Korvale::Library::Ads
