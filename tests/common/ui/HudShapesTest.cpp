/*
 * Draws the menu symbols at 64 by 64 pixels, once alone and once with a ring, and judges both by
 * their alpha. A symbol alone must cover something yet leave the top edge clear, while the ringed
 * picture must be covered at the top and left edges. The pictures seen so far are kept, so that
 * two symbols with the same drawing are noticed.
 */
#include "common/ui/HudShapes.h"

#include "engine/render/Texture.h"

#include <algorithm>
#include <cstdint>
#include <gtest/gtest.h>
#include <vector>

namespace Korvale::Tavrine::Common::UI
{
namespace
{

using Symbol = HudShapes::Symbol;

bool Covers(const Engine::Texture& picture, int x, int y)
{
    return picture.GetPixel(x, y).a > 0.5F;
}

TEST(HudShapesTest, EachMenuSymbolIsItsOwnPictureAloneAndInsideItsRing)
{
    constexpr int SIZE = 64;
    const Symbol symbols[] = {Symbol::Play,     Symbol::Forward, Symbol::Eye,   Symbol::Target,
                              Symbol::Settings, Symbol::Left,    Symbol::Right, Symbol::Confirm,
                              Symbol::Close,    Symbol::Lock,    Symbol::Badge};
    std::vector<std::vector<std::uint8_t>> drawn;
    for (const Symbol symbol : symbols)
    {
        SCOPED_TRACE(static_cast<int>(symbol));
        const auto alone = HudShapes::SymbolIcon(SIZE, symbol);
        const auto ringed = HudShapes::RingedSymbolIcon(SIZE, symbol);
        const auto& pixels = alone->Pixels();
        std::size_t covered = 0;
        // Pixels are four bytes with alpha last, so alpha sits at 3, 7, 11 and so on. Above 127 is
        // the byte form of the 0.5 limit in Covers.
        for (std::size_t alpha = 3; alpha < pixels.size(); alpha += 4)
        {
            covered += pixels[alpha] > 127 ? 1 : 0;
        }
        EXPECT_GT(covered, 0U);
        // The ring runs along the edge, where no symbol reaches.
        EXPECT_FALSE(Covers(*alone, SIZE / 2, 1));
        EXPECT_TRUE(Covers(*ringed, SIZE / 2, 1));
        EXPECT_TRUE(Covers(*ringed, 1, SIZE / 2));
        EXPECT_EQ(std::count(drawn.begin(), drawn.end(), pixels), 0);
        drawn.push_back(pixels);
    }
}

} // namespace
} // namespace Korvale::Tavrine::Common::UI
