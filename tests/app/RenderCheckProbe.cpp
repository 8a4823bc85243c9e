// Checks a screenshot of RenderCheckScene: every probe's feature must show its colour where the
// scene puts it. Prints one line per probe and exits with 0 when all of them pass.

#include "app/RenderCheckSceneBuilder.h"
#include "tests/app/Screenshot.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace
{

using Korvale::Engine::Color;
using Korvale::Tavrine::App::RenderCheckSceneBuilder;
using Korvale::Testing::Pixel;
using Korvale::Testing::Screenshot;

// llvmpipe blends and rounds exactly; this leaves room for another driver's rounding.
constexpr int TOLERANCE = 6;

int ToByte(float channel)
{
    return static_cast<int>(std::lround(channel * 255.0F));
}

bool Matches(Pixel pixel, Color expected)
{
    return std::abs(pixel.r - ToByte(expected.r)) <= TOLERANCE &&
           std::abs(pixel.g - ToByte(expected.g)) <= TOLERANCE &&
           std::abs(pixel.b - ToByte(expected.b)) <= TOLERANCE;
}

Pixel At(const Screenshot& image, int x, int yFromBottom)
{
    return image.At(x, image.Height() - 1 - yFromBottom);
}

// How far from the background to the text's colour a pixel is, 0 to 1, by its red channel.
float InkLevel(Pixel pixel)
{
    const float background = static_cast<float>(ToByte(RenderCheckSceneBuilder::BACKGROUND.r));
    const float ink = static_cast<float>(ToByte(RenderCheckSceneBuilder::TEXT.r));
    return (static_cast<float>(pixel.r) - background) / (ink - background);
}

// The pixels between background (under 10 %) and ink (over 90 %) at the wider of the large glyph's
// two sides, along the row through its centre; -1 when no ink shows there.
int LargeGlyphEdgeWidth(const Screenshot& image)
{
    const int y = static_cast<int>(RenderCheckSceneBuilder::LARGE_GLYPH_AT.y);
    const int centre = static_cast<int>(RenderCheckSceneBuilder::LARGE_GLYPH_AT.x);
    const int reach = static_cast<int>(RenderCheckSceneBuilder::LARGE_GLYPH_SIZE / 2);
    int firstInk = -1;
    int lastInk = -1;
    for (int x = centre - reach; x <= centre + reach; ++x)
    {
        if (InkLevel(At(image, x, y)) > 0.9F)
        {
            firstInk = firstInk < 0 ? x : firstInk;
            lastInk = x;
        }
    }
    if (firstInk < 0)
    {
        return -1;
    }
    int left = 0;
    for (int x = firstInk - 1; x > centre - reach && InkLevel(At(image, x, y)) >= 0.1F; --x)
    {
        ++left;
    }
    int right = 0;
    for (int x = lastInk + 1; x < centre + reach && InkLevel(At(image, x, y)) >= 0.1F; ++x)
    {
        ++right;
    }
    return std::max(left, right);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2)
    {
        std::fprintf(stderr, "Usage: render_check_probe SCREENSHOT.png\n");
        return 2;
    }
    const auto image = Korvale::Testing::Screenshot::Load(argv[1]);
    if (image == nullptr)
    {
        return 1;
    }
    if (image->Width() != static_cast<int>(RenderCheckSceneBuilder::SCREEN_WIDTH) ||
        image->Height() != static_cast<int>(RenderCheckSceneBuilder::SCREEN_HEIGHT))
    {
        std::fprintf(stderr, "The screenshot must be %.0f x %.0f pixels.\n",
                     RenderCheckSceneBuilder::SCREEN_WIDTH, RenderCheckSceneBuilder::SCREEN_HEIGHT);
        return 1;
    }
    int failed = 0;
    for (const auto& probe : RenderCheckSceneBuilder::Probes())
    {
        const int x = static_cast<int>(probe.x);
        const int y = static_cast<int>(probe.y);
        bool passed = false;
        Pixel seen = At(*image, x, y);
        if (probe.width <= 0.0F)
        {
            passed = Matches(seen, probe.expected);
        }
        else
        {
            // Text: enough pixels of the rectangle show the colour.
            int matching = 0;
            const int halfWidth = static_cast<int>(probe.width / 2);
            const int halfHeight = static_cast<int>(probe.height / 2);
            for (int py = y - halfHeight; py < y + halfHeight; ++py)
            {
                for (int px = x - halfWidth; px < x + halfWidth; ++px)
                {
                    if (Matches(At(*image, px, py), probe.expected))
                    {
                        seen = At(*image, px, py);
                        ++matching;
                    }
                }
            }
            passed = matching >= 200;
        }
        std::printf("%-32s at (%4d, %3d): expected %3d %3d %3d, found %3d %3d %3d  %s\n", probe.feature, x, y,
                    ToByte(probe.expected.r), ToByte(probe.expected.g), ToByte(probe.expected.b), seen.r,
                    seen.g, seen.b, passed ? "ok" : "FAILED");
        failed += passed ? 0 : 1;
    }
    // Glyphs scaled up from a smaller size smear each side over several pixels.
    const int edge = LargeGlyphEdgeWidth(*image);
    const bool sharp = edge >= 0 && edge <= 2;
    std::printf("%-32s at (%4.0f, %3.0f): %d pixels from background to ink  %s\n", "sharp large glyph",
                RenderCheckSceneBuilder::LARGE_GLYPH_AT.x, RenderCheckSceneBuilder::LARGE_GLYPH_AT.y, edge,
                sharp ? "ok" : "FAILED");
    failed += sharp ? 0 : 1;
    const auto total = static_cast<int>(RenderCheckSceneBuilder::Probes().size()) + 1;
    std::printf("%d passed, %d failed\n", total - failed, failed);
    return failed == 0 ? 0 : 1;
}
