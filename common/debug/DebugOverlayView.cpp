/*
 * Builds the overlay's canvas with its two text panels and keeps them up to date. SetShown(true)
 * builds the objects once and from then on merely switches the canvas, so panels and texts survive
 * hiding. SetTexts does nothing before that first build; after it, Fill sets each text and fits
 * the backing to it. A non-null root is the mark that the build has been done.
 */
#include "common/debug/DebugOverlayView.h"

#include "engine/render/Font.h"
#include "engine/resources/ResourceManager.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace Korvale::Tavrine::Common::Debug
{
namespace
{

constexpr float MARGIN = 8.0F;
constexpr float PADDING = 6.0F;
constexpr Engine::Color BACKING{0.0F, 0.0F, 0.0F, 0.72F};
constexpr Engine::Color TEXT{0.80F, 1.0F, 0.80F, 1.0F};

} // namespace

DebugOverlayView::DebugOverlayView(Engine::SceneObject& parentObject, std::string overlayFontPath)
    : parent(parentObject)
    , fontPath(std::move(overlayFontPath))
{
}

void DebugOverlayView::SetShown(bool shown)
{
    if (shown && root == nullptr)
    {
        Build();
    }
    if (canvas != nullptr)
    {
        canvas->SetEnabled(shown);
    }
}

bool DebugOverlayView::Shown() const
{
    return canvas != nullptr && canvas->IsEnabled();
}

void DebugOverlayView::SetTexts(std::string_view figuresText, std::string_view pressesText)
{
    if (root == nullptr)
    {
        return;
    }
    Fill(figures, figuresText);
    Fill(presses, pressesText);
}

void DebugOverlayView::Build()
{
    root = &parent.CreateChild("DebugOverlay");
    canvas = &root->AddComponent<Engine::Canvas>();
    // One canvas unit is one pixel: the figures stay readable and in place on every screen.
    canvas->SetScaleMode(Engine::CanvasScaleMode::ConstantPixelSize);
    canvas->SetScaleFactor(1.0F);
    canvas->SetSortingOrder(SORTING_ORDER);
    // Loaded before the panels, because BuildPanel hands the font to each text.
    font = parent.OwningScene().Context().resources.Load<Engine::Font>(fontPath);
    figures = BuildPanel("Figures", 0.0F);
    presses = BuildPanel("Presses", 1.0F);
}

// The corner value is the horizontal side, 0 for left and 1 for right. Anchor and pivot share it,
// so a longer text widens its panel away from its own screen edge.
DebugOverlayView::Panel DebugOverlayView::BuildPanel(const char* name, float corner)
{
    Engine::SceneObject& object = root->CreateChild(name);
    Panel panel;
    panel.backing = &object.AddComponent<Engine::Image>();
    panel.backing->SetAnchors({corner, 0.0F}, {corner, 0.0F});
    panel.backing->SetPivot({corner, 0.0F});
    // The margin points inward: +8 from the left edge, -8 from the right.
    panel.backing->SetAnchoredPosition({corner == 0.0F ? MARGIN : -MARGIN, MARGIN});
    panel.backing->SetColor(BACKING);
    panel.backing->SetRaycastTarget(false);
    panel.text = &object.CreateChild("Text").AddComponent<Engine::Text>();
    panel.text->SetFont(font);
    panel.text->SetFontSize(FONT_SIZE);
    panel.text->SetColor(TEXT);
    panel.text->SetAlignment(Engine::TextAlignment::UpperLeft);
    panel.text->SetRaycastTarget(false);
    panel.text->SetStretched(PADDING);
    return panel;
}

void DebugOverlayView::Fill(Panel& panel, std::string_view text)
{
    // An empty text switches the panel off but leaves the old string and size, so if the same text
    // returns, the panel needs no new layout.
    panel.backing->Owner().SetActive(!text.empty());
    if (text.empty() || text == panel.text->GetText())
    {
        return;
    }
    panel.text->SetText(text);
    const Engine::Vector2 size = panel.text->PreferredSize();
    // Padding counts once for each side: a 100 by 40 text gets a 112 by 52 backing.
    panel.backing->SetSizeDelta({size.x + 2.0F * PADDING, size.y + 2.0F * PADDING});
}

} // namespace Korvale::Tavrine::Common::Debug
