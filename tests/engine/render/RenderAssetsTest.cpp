/*
 * Checks that pictures, gradients, curves and fonts are decoded into the values they were written
 * with. The tests with the fixture write files into a temporary directory, start a headless engine
 * on it and load them by name without extension through the resource manager. A file that cannot
 * be decoded gives an empty result there, whereas decoding a font directly throws.
 */
#include "engine/platform/TextFile.h"
#include "engine/render/AnimationCurve.h"
#include "engine/render/Font.h"
#include "engine/render/GlyphAtlas.h"
#include "engine/render/Gradient.h"
#include "engine/render/Texture.h"
#include "engine/resources/ResourceManager.h"
#include "support/HeadlessEngine.h"
#include "support/TemporaryDirectory.h"

#include <gtest/gtest.h>

namespace Korvale::Engine
{
namespace
{

// The font test reads this path on the machine itself and stops with a hint if the file is not
// there.
constexpr const char* FONT_FILE = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

class RenderAssetsTest : public ::testing::Test
{
protected:
    // A failed ASSERT leaves just this helper, not the test that called it, and needs a function
    // returning void.
    void Write(const std::string& name, const std::string& text)
    {
        ASSERT_TRUE(TextFile::WriteAll(content.Path() / name, text));
    }

    Testing::TemporaryDirectory content;
};

TEST_F(RenderAssetsTest, APngLoadsWithItsBottomRowFirst)
{
    // Two pixels stacked: red on top, half-transparent blue below.
    Texture picture(1, 2);
    picture.SetPixel(0, 1, {1, 0, 0, 1});
    // Row 0 is the bottom one, while a PNG stores its top row first, so rows have to be turned
    // over between file and texture.
    picture.SetPixel(0, 0, {0, 0, 1, 0.5F});
    std::string error;
    ASSERT_TRUE(picture.SavePng(content.Path() / "pixels.png", error)) << error;
    Write("broken.png", "not a picture");

    Testing::HeadlessEngine engine(content.Path());
    const auto texture = engine.Context().resources.Load<Texture>("pixels");
    ASSERT_TRUE(texture);
    EXPECT_EQ(texture->Width(), 1);
    EXPECT_EQ(texture->Height(), 2);
    EXPECT_EQ(texture->GetPixel(0, 1), (Color{1, 0, 0, 1}));
    EXPECT_EQ(texture->GetPixel(0, 0).b, 1.0F);
    // Eight bits cannot hold 0.5 exactly: the nearest steps are 127/255 ≈ 0.498 and 128/255 ≈
    // 0.502.
    EXPECT_NEAR(texture->GetPixel(0, 0).a, 0.5F, 0.01F);
    EXPECT_FALSE(engine.Context().resources.Load<Texture>("broken"));
}

TEST_F(RenderAssetsTest, GradientsAndCurvesLoadFromTheContentsJsonForm)
{
    Write("fade.json", R"({"colorKeys": [{"time": 0, "color": [1, 0, 0]}, {"time": 1, "color": [0, 0, 1]}],
                          "alphaKeys": [{"time": 0, "alpha": 1}, {"time": 1, "alpha": 0}]})");
    Write("ease.json", R"({"keys": [{"time": 0, "value": 0}, {"time": 1, "value": 2}]})");
    Write("bad.json", R"({"keys": []})");

    Testing::HeadlessEngine engine(content.Path());
    const auto gradient = engine.Context().resources.Load<Gradient>("fade");
    const auto curve = engine.Context().resources.Load<AnimationCurve>("ease");
    ASSERT_TRUE(gradient);
    ASSERT_TRUE(curve);
    // Halfway, red falls from 1 to 0.5, blue rises from 0 to 0.5, and alpha, which has keys of its
    // own, falls to 0.5.
    EXPECT_EQ(gradient->Evaluate(0.5F), (Color{0.5F, 0, 0.5F, 0.5F}));
    // Before the first key and after the last the curve holds their values.
    EXPECT_FLOAT_EQ(curve->Evaluate(-1.0F), 0.0F);
    EXPECT_FLOAT_EQ(curve->Evaluate(1.5F), 2.0F);
    // Tangents left out are 0, so the curve from 0 to 2 is symmetric and passes through 1 in the
    // middle.
    EXPECT_FLOAT_EQ(curve->Evaluate(0.5F), 1.0F);
    EXPECT_FALSE(engine.Context().resources.Load<AnimationCurve>("bad"));
}

TEST(FontTest, GlyphsAreDrawnIntoTheAtlasOnceAndMissingOnesOnlyAdvance)
{
    const auto bytes = TextFile::ReadAll(FONT_FILE);
    ASSERT_TRUE(bytes) << "fonts-dejavu-core provides " << FONT_FILE;
    const auto decoded = Font::Decode(*bytes);
    const GlyphAtlas* font = &decoded->BaseAtlas();
    const GlyphAtlas::Glyph& a = font->GetGlyph(U'A');
    EXPECT_TRUE(a.drawn);
    EXPECT_GT(a.advance, 0.0F);
    EXPECT_LT(a.uvMin.x, a.uvMax.x);
    const std::uint64_t version = font->Atlas().Version();
    // The same address means the glyph came from the cache, and the unchanged version means the
    // atlas was not drawn into again.
    EXPECT_EQ(&font->GetGlyph(U'A'), &a);
    EXPECT_EQ(font->Atlas().Version(), version);
    EXPECT_TRUE(font->GetGlyph(U'\u00E9').drawn);
    EXPECT_GT(font->Atlas().Version(), version) << "a new glyph is drawn when first asked for";
    // The font has no such character. The caller still gets a glyph, marked as not drawn, instead
    // of an error.
    EXPECT_FALSE(font->GetGlyph(U'\u4E00').drawn);
    EXPECT_GT(font->LineHeight(), 0.0F);
    EXPECT_THROW(Font::Decode("not a font"), std::runtime_error);
}

} // namespace
} // namespace Korvale::Engine
