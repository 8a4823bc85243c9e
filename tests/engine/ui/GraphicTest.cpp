/*
 * Checks the meshes that graphics build when handed a rectangle directly, without a canvas: how
 * much of it a filled image covers, which colour its vertices get, and where text puts its glyphs.
 * The fixture opens an empty scene; a test adds a graphic, sets its properties and then asks for
 * the mesh, so the settings have to come before the call. UTF-8 decoding is tested by itself,
 * without the fixture.
 */
#include "engine/platform/TextFile.h"
#include "engine/render/Font.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "support/HeadlessEngine.h"

#include <gtest/gtest.h>

namespace Korvale::Engine
{
namespace
{

// Centred on the origin, 200 x 100, so expected centres read as offsets from the middle and full
// extents are 100 and 50.
constexpr UiRect RECT{{-100, -50}, {100, 50}};

class GraphicTest : public ::testing::Test
{
protected:
    GraphicTest()
        : scene(engine.OpenScene("Graphics", [](Scene&) {}))
    {
    }

    // A graphic with nothing to draw returns no mesh and gets empty bounds here, so a test for
    // that case has to look at PrepareMesh itself.
    Bounds BoundsOf(Graphic& graphic)
    {
        const Mesh* mesh = graphic.PrepareMesh(RECT);
        return mesh != nullptr ? mesh->GetBounds() : Bounds{};
    }

    Testing::HeadlessEngine engine;
    Scene& scene;
};

TEST_F(GraphicTest, AFilledImageShowsItsFillAmountOfTheRectangle)
{
    auto& image = scene.CreateObject("Energy").AddComponent<Image>();
    image.SetType(ImageType::Filled);
    struct Case
    {
        FillMethod method;
        bool reversed;
        float amount;
        Vector3 center;
        Vector3 extents;
    };
    // A quarter of 200 is 50, so a fill from the left covers x -100 to -50: centre -75, extent 25.
    // Reversed, it starts at the right. Half a radial fill covers the right half, and an amount of
    // 1.5 counts as 1.
    const Case cases[] = {
        {FillMethod::Horizontal, false, 0.25F, {-75, 0, 0}, {25, 50, 0}},
        {FillMethod::Horizontal, true, 0.25F, {75, 0, 0}, {25, 50, 0}},
        {FillMethod::Vertical, false, 0.5F, {0, -25, 0}, {100, 25, 0}},
        {FillMethod::Radial360, false, 0.5F, {50, 0, 0}, {50, 50, 0}},
        {FillMethod::Horizontal, false, 1.5F, {0, 0, 0}, {100, 50, 0}},
    };
    for (const Case& c : cases)
    {
        image.SetFillMethod(c.method);
        image.SetFillReversed(c.reversed);
        image.SetFillAmount(c.amount);
        const Bounds bounds = BoundsOf(image);
        EXPECT_NEAR(bounds.center.x, c.center.x, 1e-3F) << static_cast<int>(c.method) << " " << c.amount;
        EXPECT_NEAR(bounds.center.y, c.center.y, 1e-3F);
        EXPECT_NEAR(bounds.extents.x, c.extents.x, 1e-3F);
        EXPECT_NEAR(bounds.extents.y, c.extents.y, 1e-3F);
    }
    image.SetFillAmount(0.0F);
    EXPECT_EQ(image.PrepareMesh(RECT), nullptr) << "an empty fill draws nothing";
}

TEST_F(GraphicTest, TheColourAndTintReachTheVerticesOnlyWhenTheyChange)
{
    auto& image = scene.CreateObject("Panel").AddComponent<Image>();
    image.SetColor({1, 0.5F, 0, 1});
    image.SetTint({0.5F, 0.5F, 0.5F, 1});
    const Mesh* mesh = image.PrepareMesh(RECT);
    ASSERT_NE(mesh, nullptr);
    // Colour and tint are multiplied channel by channel: green is 0.5 * 0.5 = 0.25.
    EXPECT_EQ(mesh->Colors().front(), (Color{0.5F, 0.25F, 0, 1}));
    const std::uint64_t version = mesh->Version();
    image.PrepareMesh(RECT);
    EXPECT_EQ(mesh->Version(), version) << "nothing changed, nothing rebuilt";
}

TEST(TextTest, Utf8DecodesAndMalformedBytesBecomeTheReplacementCharacter)
{
    struct Case
    {
        std::string bytes;
        std::u32string expected;
    };
    // The first case has sequences of one to four bytes. C0 AF is an overlong form and ED A0 80 a
    // surrogate; both give one replacement for the whole sequence. In E2 28 A1 the second byte
    // cannot continue the first, so '(' survives and the stray A1 is replaced separately. The
    // literal after FF is split because 'a' would otherwise be read as part of the hex escape.
    const Case cases[] = {
        {"A\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80", U"A\u00E9\u20AC\U0001F600"},
        {"\xC3", U"\uFFFD"},
        {"\xC0\xAF", U"\uFFFD"},
        {"\xED\xA0\x80", U"\uFFFD"},
        {"\xFF"
         "a",
         U"\uFFFDa"},
        {"\xE2\x28\xA1", U"\uFFFD(\uFFFD"},
    };
    for (const Case& c : cases)
    {
        std::u32string decoded;
        // DecodeUtf8 moves the position itself, so it has to consume at least one byte even of bad
        // input or this loop would not end.
        for (std::size_t at = 0; at < c.bytes.size();)
        {
            decoded += Text::DecodeUtf8(c.bytes, at);
        }
        EXPECT_EQ(decoded, c.expected) << c.bytes;
    }
}

TEST_F(GraphicTest, TextIsLaidOutInsideItsRectangleByItsAlignment)
{
    const auto bytes = TextFile::ReadAll("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");
    ASSERT_TRUE(bytes);
    auto& text = scene.CreateObject("Title").AddComponent<Text>();
    text.SetFont(Font::Decode(*bytes));
    text.SetFontSize(20);
    text.SetText("Tavrine");
    const Vector2 size = text.PreferredSize();
    EXPECT_GT(size.x, 40.0F);

    text.SetAlignment(TextAlignment::UpperLeft);
    Bounds bounds = BoundsOf(text);
    EXPECT_NEAR(bounds.center.x - bounds.extents.x, RECT.min.x, 3.0F);
    // The quads hold the glyphs' ink, and capitals rise a fifth of the size less than the ascent.
    EXPECT_NEAR(bounds.center.y + bounds.extents.y, RECT.max.y, 5.0F);
    text.SetAlignment(TextAlignment::LowerRight);
    bounds = BoundsOf(text);
    EXPECT_NEAR(bounds.center.x + bounds.extents.x, RECT.max.x, 3.0F);
    // No letter of the word reaches below the baseline, so its ink stops above the bottom of the
    // line and the tolerance is wider.
    EXPECT_NEAR(bounds.center.y - bounds.extents.y, RECT.min.y, 6.0F);

    text.SetText("Tavrine\nTavrine");
    // The width is that of the widest line, and both lines are the same.
    EXPECT_NEAR(text.PreferredSize().x, size.x, 1e-3F);
    EXPECT_GT(text.PreferredSize().y, size.y * 1.8F);
    // Seven letters on two lines make 14 quads of four vertices; the line break adds none.
    EXPECT_EQ(text.PrepareMesh(RECT)->Vertices().size(), 14U * 4U);
}

} // namespace
} // namespace Korvale::Engine
