// Pictures painted in code wait until their pixels are first needed: then they are painted once, over
// their fill, whatever needs them first, and a picture resized before that is never painted.

#include "engine/render/Texture.h"

#include "support/TemporaryDirectory.h"

#include <functional>
#include <gtest/gtest.h>
#include <stdexcept>
#include <string>
#include <utility>

namespace Korvale::Engine
{
namespace
{

// A 4 × 2 picture over a half-transparent red fill whose painter makes its bottom left pixel white.
struct CountedPicture
{
    // The painter holds this object's address to count its runs, so the struct must not be copied
    // or moved while the picture is unpainted.
    CountedPicture()
        : texture(4, 2, Color{1, 0, 0, 0.5F},
                  [this](Texture& picture)
                  {
                      ++paintings;
                      // Setting a pixel is itself something that triggers painting, so the texture
                      // has to regard the painter as used before it runs; otherwise this call
                      // would start it again.
                      picture.SetPixel(0, 0, {1, 1, 1, 1});
                  })
    {
    }

    // Declared before the texture, so the counter is initialised before a painter that refers to
    // it exists.
    int paintings = 0;
    Texture texture;
};

TEST(TextureTest, APaintedPictureIsPaintedOnceOverItsFillByWhateverNeedsItsPixelsFirst)
{
    Testing::TemporaryDirectory directory;
    struct Case
    {
        const char* name;
        std::function<void(Texture&)> firstNeed;
    };
    // Each entry is one way of needing the pixels, run on a fresh picture. The edits keep away
    // from pixels (0, 0) and (1, 1), which are checked afterwards: byte 4, for instance, starts
    // the second pixel.
    const Case cases[] = {
        {"the renderer uploads it",
         [](Texture& t)
         {
             // The const view selects the read-only overload, which must paint as well although it
             // is called on a const texture.
             static_cast<void>(std::as_const(t).Pixels());
         }},
        {"its pixels are edited",
         [](Texture& t)
         {
             t.Pixels()[4] = 9;
         }},
        {"a pixel is read",
         [](Texture& t)
         {
             static_cast<void>(t.GetPixel(3, 1));
         }},
        {"a pixel is set",
         [](Texture& t)
         {
             t.SetPixel(3, 1, {0, 0, 1, 1});
         }},
        {"it is saved",
         [&directory](Texture& t)
         {
             std::string error;
             EXPECT_TRUE(t.SavePng(directory.Path() / "picture.png", error)) << error;
         }},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        CountedPicture picture;
        EXPECT_EQ(picture.paintings, 0);
        EXPECT_EQ(picture.texture.Width(), 4);
        c.firstNeed(picture.texture);
        EXPECT_EQ(picture.paintings, 1);
        // The fill has no green, so green at 1 proves that the painter ran, and pixel (1, 1)
        // proves that the fill was there beneath it.
        const Color painted = picture.texture.GetPixel(0, 0);
        EXPECT_FLOAT_EQ(painted.g, 1.0F);
        EXPECT_FLOAT_EQ(painted.a, 1.0F);
        const Color filled = picture.texture.GetPixel(1, 1);
        EXPECT_FLOAT_EQ(filled.r, 1.0F);
        EXPECT_FLOAT_EQ(filled.g, 0.0F);
        // Alpha is stored in a byte, so 0.5 may be off by up to one step of 1/255.
        EXPECT_NEAR(filled.a, 0.5F, 1.0 / 255.0);
        static_cast<void>(picture.texture.Pixels());
        EXPECT_EQ(picture.paintings, 1);
        EXPECT_EQ(picture.texture.Pixels().size(), 4U * 2U * 4U);
    }
}

TEST(TextureTest, APictureResizedBeforeItIsNeededIsNeverPainted)
{
    CountedPicture picture;
    // Resizing discards both the painter and the fill: the 36 bytes are transparent, with alpha 0
    // instead of the fill's 0.5.
    picture.texture.Resize(3, 3);
    EXPECT_EQ(picture.texture.Pixels().size(), 3U * 3U * 4U);
    EXPECT_FLOAT_EQ(picture.texture.GetPixel(0, 0).a, 0.0F);
    // Checked last, after two calls that would have set off a painter still waiting.
    EXPECT_EQ(picture.paintings, 0);
}

TEST(TextureTest, APaintedPictureNeedsAPainter)
{
    // An empty function is refused in the constructor, since otherwise the error would surface
    // only at the first use of the pixels.
    EXPECT_THROW(Texture(4, 4, Color{}, std::function<void(Texture&)>{}), std::invalid_argument);
}

} // namespace
} // namespace Korvale::Engine
