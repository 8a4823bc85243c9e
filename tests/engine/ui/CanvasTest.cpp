/*
 * Exercises canvas layout, draw order and text rasterising in a headless engine. The fixture opens
 * a scene holding one canvas; tests add images or text beneath it, then either ask a widget for
 * its corners directly or run a frame and read the renderer's last draw list. A new screen size
 * goes in through the engine's input and is followed by a frame before results are read. The last
 * test needs no engine: it checks how a font picks, shares and drops its atlases, and which glyphs
 * fit in them.
 */
#include "engine/ui/Canvas.h"

#include "engine/platform/TextFile.h"
#include "engine/render/Camera.h"
#include "engine/render/DrawList.h"
#include "engine/render/Font.h"
#include "engine/render/GlyphAtlas.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "support/HeadlessEngine.h"

#include <gtest/gtest.h>
#include <set>

namespace Korvale::Engine
{
namespace
{

class CanvasTest : public ::testing::Test
{
protected:
    // Members are initialised in the order they are declared, and each of these needs the one
    // before it: the engine opens the scene, and the canvas is looked up in the scene. Keep
    // engine, scene and canvas declared in that order.
    CanvasTest()
        : scene(engine.OpenScene("Ui", [](Scene& s) { s.CreateObject("Canvas").AddComponent<Canvas>(); }))
        , canvas(*scene.FindComponent<Canvas>())
    {
    }

    // The frame comes after the input change, so callers read a canvas that has been through a
    // frame at the new size.
    void SetScreen(Vector2 size, float density)
    {
        engine.Input().SetScreen(size, density);
        engine.RunFrame();
    }

    // The position is the offset of the image's centre from its parent's centre, with y upwards.
    // At {100, 50} and {200, 100} the lower left corner therefore falls exactly on the parent's
    // centre.
    Image& AddImage(SceneObject& parent, Vector2 position, Vector2 size)
    {
        auto& image = parent.CreateChild("Image").AddComponent<Image>();
        image.SetCenteredRect(position, size);
        return image;
    }

    Testing::HeadlessEngine engine;
    Scene& scene;
    Canvas& canvas;
};

TEST_F(CanvasTest, TheScaleFollowsTheScreensSizeAndDensity)
{
    struct Case
    {
        CanvasScaleMode mode;
        float match;
        Vector2 screen;
        float density;
        float scale;
        // Zero asks for no floor, so the cases that leave it out are scaled by mode and match
        // alone.
        Vector2 minimumSize{0, 0};
    };
    // Against the reference of 1280 x 720, match 0 takes the ratio of widths and match 1 that of
    // heights. For 640 x 1440 these are 0.5 and 2; halfway between them the expected scale is 1,
    // the geometric mean, where a plain average would give 1.25. Physical size goes by density
    // instead: 288 / 96 = 3.
    const Case cases[] = {
        {CanvasScaleMode::ConstantPixelSize, 0, {2560, 1440}, 96, 1},
        {CanvasScaleMode::ScaleWithScreenSize, 0, {2560, 1440}, 96, 2},
        {CanvasScaleMode::ScaleWithScreenSize, 0, {640, 1440}, 96, 0.5F},
        {CanvasScaleMode::ScaleWithScreenSize, 1, {640, 1440}, 96, 2},
        {CanvasScaleMode::ScaleWithScreenSize, 0.5F, {640, 1440}, 96, 1},
        {CanvasScaleMode::ConstantPhysicalSize, 0, {1280, 720}, 288, 3},
        // A floor of units keeps a wide screen from cutting the layout's height, and a tall one its
        // width; a screen that keeps enough units is scaled as without it.
        {CanvasScaleMode::ScaleWithScreenSize, 0, {2560, 720}, 96, 1.2F, {0, 600}},
        {CanvasScaleMode::ScaleWithScreenSize, 1, {640, 1440}, 96, 1.6F, {400, 0}},
        {CanvasScaleMode::ScaleWithScreenSize, 0, {2560, 1440}, 96, 2, {600, 600}},
    };
    for (const Case& c : cases)
    {
        canvas.SetScaleMode(c.mode);
        canvas.SetReferenceResolution({1280, 720}, c.match);
        // A floor lowers the scale until enough units fit. 2560 x 720 would scale by 2 and leave
        // 360 units of height, so 720 / 600 = 1.2 is expected; 640 x 1440 would leave 320 units of
        // width, so 640 / 400 = 1.6.
        canvas.SetMinimumSize(c.minimumSize);
        SetScreen(c.screen, c.density);
        EXPECT_NEAR(canvas.CurrentScaleFactor(), c.scale, 1e-4F)
            << static_cast<int>(c.mode) << " " << c.match;
        // The canvas's own rectangle is in units, so its width is the screen's divided by the
        // scale: 2560 pixels at 2 are 1280 units.
        EXPECT_NEAR(canvas.Rect().Size().x, c.screen.x / c.scale, 1e-2F);
    }
}

TEST_F(CanvasTest, WidgetCornersAreScreenPixelsAndFollowAResize)
{
    canvas.SetScaleMode(CanvasScaleMode::ScaleWithScreenSize);
    canvas.SetReferenceResolution({1280, 720}, 1);
    Image& image = AddImage(canvas.Owner(), {100, 50}, {200, 100});

    // Corners run from the lower left to the upper left, upper right and lower right. No frame
    // runs between adding the image and this call, so the layout has to be right when asked for.
    auto corners = image.GetWorldCorners();
    EXPECT_EQ(corners[0], (Vector3{640, 360, 0}));
    EXPECT_EQ(corners[1], (Vector3{640, 460, 0}));
    EXPECT_EQ(corners[2], (Vector3{840, 460, 0}));
    EXPECT_EQ(corners[3], (Vector3{840, 360, 0}));

    // Twice the screen doubles the scale as well as moving the centre: the right edge goes to 1280
    // + 200 * 2 = 1680 and the top to 720 + 100 * 2 = 920.
    SetScreen({2560, 1440}, 96);
    corners = image.GetWorldCorners();
    EXPECT_EQ(corners[0], (Vector3{1280, 720, 0}));
    EXPECT_EQ(corners[2], (Vector3{1680, 920, 0}));
}

TEST_F(CanvasTest, StretchedWidgetsFillTheirParentAndTransformsApplyAboutThePivot)
{
    Image& panel = AddImage(canvas.Owner(), {0, 0}, {400, 200});
    auto& fill = panel.Owner().CreateChild("Fill").AddComponent<Image>();
    // The 10 is a margin on all four sides, which is why 20 comes off both width and height.
    fill.SetStretched(10);
    fill.Owner().GetTransform().SetLocalScale({0.5F, 0.5F, 1});

    const auto corners = fill.GetWorldCorners();
    // (400 - 20) x (200 - 20), halved about the panel's centre at (640, 360).
    EXPECT_EQ(corners[0], (Vector3{545, 315, 0}));
    // Halving leaves 190 x 90, so the corners lie 95 and 45 pixels from the centre: 640 + 95 = 735
    // and 360 + 45 = 405.
    EXPECT_EQ(corners[2], (Vector3{735, 405, 0}));
}

TEST_F(CanvasTest, ScreenPointsConvertToWidgetPointsOrFailWhereTheyCannot)
{
    // The image is centred at (740, 360) on the screen and spans x 640 to 840. The point (740,
    // 410) is thus on its top edge, 50 above the middle, while x 650 falls inside and x 630
    // outside.
    Image& image = AddImage(canvas.Owner(), {100, 0}, {200, 100});
    Vector2 local;
    ASSERT_TRUE(image.ScreenPointToLocalPoint({740, 410}, local));
    EXPECT_EQ(local, (Vector2{0, 50}));
    EXPECT_TRUE(image.ContainsScreenPoint({650, 320}));
    EXPECT_FALSE(image.ContainsScreenPoint({630, 320}));

    // A zero scale maps a whole row of local points to one screen point, so there is no way back
    // and the conversion has to report failure.
    image.Owner().GetTransform().SetLocalScale({0, 1, 1});
    EXPECT_FALSE(image.ScreenPointToLocalPoint({740, 410}, local)) << "a widget scaled to nothing";
    auto& loose = scene.CreateObject("Outside").AddComponent<Image>();
    EXPECT_FALSE(loose.ScreenPointToLocalPoint({740, 410}, local)) << "a widget on no canvas";
}

TEST_F(CanvasTest, ACameraCanvasLiesOnItsPlaneAndConvertsThroughTheCamera)
{
    auto& camera = scene.CreateObject("Camera").AddComponent<Camera>();
    canvas.SetRenderCamera(&camera, 10);
    Image& image = AddImage(canvas.Owner(), {0, 0}, {200, 100});

    // The camera is left at its default place, so the plane distance of 10 shows up directly as
    // the corners' z.
    const auto corners = image.GetWorldCorners();
    EXPECT_NEAR(corners[0].z, 10, 1e-4F);
    // Projecting the upper right corner must give the pixel it would have on an overlay canvas:
    // 640 + 100 and 360 + 50. The next check goes the other way, from that pixel back to (100,
    // 50).
    const Vector3 screen = camera.WorldToScreenPoint(corners[2]);
    EXPECT_NEAR(screen.x, 740, 1e-2F);
    EXPECT_NEAR(screen.y, 410, 1e-2F);
    Vector2 local;
    ASSERT_TRUE(image.ScreenPointToLocalPoint({740, 410}, local));
    EXPECT_NEAR(local.x, 100, 1e-2F);
    EXPECT_NEAR(local.y, 50, 1e-2F);

    engine.RunFrame();
    const DrawList& list = engine.Host().Renderer().LastDrawList();
    ASSERT_EQ(list.Passes().size(), 1U);
    EXPECT_EQ(list.Items(list.Passes()[0]).size(), 1U) << "drawn by its camera";
    EXPECT_TRUE(list.OverlayItems().empty());
}

TEST_F(CanvasTest, GraphicsDrawInHierarchyOrderAndCanvasesInSortingOrder)
{
    Image& back = AddImage(canvas.Owner(), {0, 0}, {100, 100});
    Image& front = AddImage(back.Owner(), {0, 0}, {50, 50});
    SceneObject& otherObject = scene.CreateObject("Popup");
    auto& popup = otherObject.AddComponent<Canvas>();
    Image& popupImage = AddImage(otherObject, {0, 0}, {10, 10});
    popup.SetSortingOrder(-1);
    // A disabled image must add no item, which is why three are expected below although four
    // images exist.
    AddImage(canvas.Owner(), {0, 0}, {1, 1}).SetEnabled(false);

    engine.RunFrame();
    const auto items = engine.Host().Renderer().LastDrawList().OverlayItems();
    ASSERT_EQ(items.size(), 3U);
    // Items are recognised by the address of their mesh, asked for again with the rectangle the
    // image was drawn in. The popup's image comes first because its canvas sorts at -1, although
    // it was created after the others; a child follows its parent.
    EXPECT_EQ(items[0].mesh, popupImage.PrepareMesh(UiRect{{-5, -5}, {5, 5}}));
    EXPECT_EQ(items[1].mesh, back.PrepareMesh(UiRect{{-50, -50}, {50, 50}}));
    EXPECT_EQ(items[2].mesh, front.PrepareMesh(UiRect{{-25, -25}, {25, 25}}));
}

TEST_F(CanvasTest, ShownTextDrawsItsGlyphsAtTheSizeItAppearsAtOnTheScreen)
{
    const auto bytes = TextFile::ReadAll("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");
    // The test reads a font installed on the machine and stops here without it, since the bytes
    // are dereferenced next.
    ASSERT_TRUE(bytes);
    const std::shared_ptr<const Font> font = Font::Decode(*bytes);
    canvas.SetScaleMode(CanvasScaleMode::ScaleWithScreenSize);
    canvas.SetReferenceResolution({1280, 720}, 0.5F);
    auto& text = canvas.Owner().CreateChild("Title").AddComponent<Text>();
    text.SetCenteredRect({0, 0}, {600, 200});
    text.SetFont(font);
    text.SetFontSize(80);
    text.SetText("Tavrine");
    DrawList shown;
    // Text picks its glyph size when it is built into a list that shows pixels. The headless
    // engine's own frames leave it at the base size, so the test builds this second list itself.
    shown.SetShowsPixels(true);
    const auto draw = [&](Vector2 screen)
    {
        // The screen has to change first: the build then sees the canvas scale that goes with the
        // new size.
        SetScreen(screen, 96);
        shown.Build(engine.Scenes(), screen);
    };

    SetScreen({1280, 720}, 96);
    EXPECT_EQ(text.AtlasPixelSize(), Font::PIXEL_SIZE) << "a frame nobody sees rasterises nothing new";
    const Vector2 laidOut = text.PreferredSize();

    struct Case
    {
        Vector2 screen;
        float localScale;
        float fontSize;
    };
    // With match 0.5 the scale is the root of both ratios multiplied. 1080 x 1920 gives the root
    // of 0.84375 * 2.667 = 2.25, so 1.5, and a font size of 80 appears at 120 pixels; 640 x 360
    // gives 0.5 and shows 48 at 24.
    const Case cases[] = {
        {{1280, 720}, 1, 80}, {{1080, 1920}, 1, 80}, {{2560, 1440}, 1, 80},
        {{1280, 720}, 2, 80}, {{1280, 720}, 1, 20},  {{640, 360}, 1, 48},
    };
    for (const Case& c : cases)
    {
        text.Owner().GetTransform().SetLocalScale({c.localScale, c.localScale, 1});
        text.SetFontSize(c.fontSize);
        draw(c.screen);
        const float shownPixels = c.fontSize * c.localScale * canvas.CurrentScaleFactor();
        // The atlas may fall half a pixel short of the shown size and exceed it by a tenth plus
        // one pixel. For 120 shown pixels that allows 119.5 to 133.
        EXPECT_GE(static_cast<float>(text.AtlasPixelSize()), shownPixels - 0.5F)
            << c.screen.x << "x" << c.screen.y;
        EXPECT_LE(static_cast<float>(text.AtlasPixelSize()), shownPixels * 1.1F + 1.0F)
            << c.screen.x << "x" << c.screen.y;
        // The text must also draw from the atlas of the size it reports, not merely report it.
        EXPECT_EQ(text.MainTexture(), &font->AtlasAt(text.AtlasPixelSize())->Atlas());
    }

    text.Owner().GetTransform().SetLocalScale({1, 1, 1});
    text.SetFontSize(80);
    draw({1080, 1920});
    // The first layout was measured at the base size and this one from the atlas for 120 pixels,
    // so a 3% difference is let through.
    EXPECT_NEAR(text.PreferredSize().x, laidOut.x, laidOut.x * 0.03F)
        << "the layout keeps its size in canvas units";
    EXPECT_NEAR(text.PreferredSize().y, laidOut.y, laidOut.y * 0.03F);
    const int tall = text.AtlasPixelSize();
    draw({1280, 720});
    EXPECT_LT(text.AtlasPixelSize(), tall) << "a resize draws the glyphs again at the new size";
}

TEST(FontAtlasTest, ShownSizesRoundUpToFewStepsAndUnusedAtlasesAreDropped)
{
    struct Case
    {
        float shown;
        int size;
    };
    // Sizes go up to the next step, as 48.5 does to 52, but a fraction just under a step, such as
    // 47.6, lands on it. Zero and negative sizes give the minimum, oversized ones the maximum.
    const Case cases[] = {
        {0, Font::MIN_PIXEL_SIZE},   {-3, Font::MIN_PIXEL_SIZE}, {48, 48}, {47.6F, 48}, {48.5F, 52}, {96, 96},
        {1000, Font::MAX_PIXEL_SIZE}};
    for (const Case& c : cases)
    {
        EXPECT_EQ(Font::PixelSizeFor(c.shown), c.size) << c.shown;
    }
    std::set<int> steps;
    // Walking in quarter pixels checks the same bounds the shown text relies on, while the set
    // counts how many different atlases such a sweep would ask for.
    for (float shown = 10; shown < Font::MAX_PIXEL_SIZE; shown += 0.25F)
    {
        const int size = Font::PixelSizeFor(shown);
        EXPECT_GE(static_cast<float>(size), shown - 0.5F);
        EXPECT_LE(static_cast<float>(size), shown * 1.1F + 1.0F) << shown;
        steps.insert(size);
    }
    EXPECT_LE(steps.size(), 50U) << "an animated size passes through few atlases";

    const auto bytes = TextFile::ReadAll("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");
    ASSERT_TRUE(bytes);
    const auto font = Font::Decode(*bytes);
    // Keeping this pointer marks the atlas as in use through the loop below, where the atlases
    // asked for are let go at once.
    const auto held = font->AtlasAt(Font::PixelSizeFor(200));
    EXPECT_EQ(font->AtlasAt(held->PixelSize()), held) << "texts at one size share its atlas";
    // Growing by 1.2 from 20 asks for ten sizes, the last about 103, far enough apart to need an
    // atlas of their own.
    for (float shown = 20; shown < 120; shown *= 1.2F)
    {
        font->AtlasAt(Font::PixelSizeFor(shown));
    }
    // The 2 leaves room for the base atlas and the held one beside the unused ones that are kept.
    EXPECT_LE(font->AtlasCount(), 2 + Font::UNUSED_ATLASES_KEPT);
    EXPECT_EQ(font->AtlasAt(held->PixelSize()), held) << "an atlas in use is never dropped";
    // The largest sizes of each atlas side are the tightest fits.
    for (const int size : {Font::MIN_PIXEL_SIZE, 12, 25, Font::PIXEL_SIZE, 51, GlyphAtlas::ASCII_DRAWN_UP_TO})
    {
        // Built straight from the bytes, so the exact size is tested without PixelSizeFor rounding
        // it, and with no glyphs from an earlier size inside.
        const GlyphAtlas atlas(std::make_shared<const std::string>(*bytes), size);
        for (char32_t c = U'!'; c <= U'~'; ++c)
        {
            EXPECT_TRUE(atlas.GetGlyph(c).drawn) << "ASCII fits the atlas at " << size << " pixels";
        }
        // These are asked of the same atlas, so they have to find room beside the ASCII already
        // there.
        for (char32_t c = U'\u00C0'; c <= U'\u00FF'; ++c)
        {
            EXPECT_TRUE(atlas.GetGlyph(c).drawn)
                << "and Latin-1's letters after it, at " << size << " pixels";
        }
    }
    // The version goes up when a glyph is drawn into the atlas, so comparing it tells a glyph that
    // was ready from one drawn on request.
    const std::uint64_t drawn = held->Atlas().Version();
    for (char32_t c = U'0'; c <= U'9'; ++c)
    {
        EXPECT_TRUE(held->GetGlyph(c).drawn);
    }
    EXPECT_EQ(held->Atlas().Version(), drawn) << "counters find their digits drawn at every size";
    const GlyphAtlas::Glyph& large = held->GetGlyph(U'H');
    EXPECT_TRUE(large.drawn);
    EXPECT_GT(held->Atlas().Version(), drawn)
        << "other glyphs too large for all of ASCII are drawn when asked for";
    // The held atlas is for about 200 pixels, so its H must really be that much taller than the
    // base one.
    EXPECT_GT(large.size.y, font->BaseAtlas().GetGlyph(U'H').size.y * 3.5F);
    for (const int size :
         {GlyphAtlas::ASCII_DRAWN_UP_TO + 1, GlyphAtlas::LARGE_ATLAS_SIZE / 16, Font::MAX_PIXEL_SIZE})
    {
        const GlyphAtlas atlas(std::make_shared<const std::string>(*bytes), size);
        // The range covers 58 characters: both cases of the alphabet and the six signs between
        // them, all in one atlas.
        for (char32_t c = U'A'; c <= U'z'; ++c)
        {
            EXPECT_TRUE(atlas.GetGlyph(c).drawn) << "letters fit the atlas at " << size << " pixels";
        }
    }
}

} // namespace
} // namespace Korvale::Engine
