// Checks the background behind the planet in two levels' mid-level screenshots: in each, the
// background at the screen's sides and lower corners is drawn by the level's layers, not left in
// the camera's clear colour, and the two levels' backgrounds differ.
// Prints one line per check and exits with 0 when all of them pass.

#include "tests/app/Screenshot.h"

#include <cstdio>
#include <cstdlib>

namespace
{

using Korvale::Testing::Pixel;
using Korvale::Testing::Screenshot;

int Difference(Pixel a, Pixel b)
{
    return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b);
}

// The mean colour of a block around (fx, fy), given as shares of the picture's size.
Pixel MeanAround(const Screenshot& image, float fx, float fy)
{
    const int half = image.Height() / 40;
    const int cx = static_cast<int>(fx * static_cast<float>(image.Width()));
    const int cy = static_cast<int>(fy * static_cast<float>(image.Height()));
    long r = 0;
    long g = 0;
    long b = 0;
    long count = 0;
    for (int y = cy - half; y <= cy + half; ++y)
    {
        for (int x = cx - half; x <= cx + half; ++x)
        {
            const Pixel p = image.At(x, y);
            r += p.r;
            g += p.g;
            b += p.b;
            ++count;
        }
    }
    return {static_cast<int>(r / count), static_cast<int>(g / count), static_cast<int>(b / count)};
}

struct Spot
{
    const char* where;
    float x;
    float y;
};

constexpr Spot SPOTS[] = {
    {"left side", 0.05F, 0.5F},
    {"right side", 0.95F, 0.5F},
    {"lower left corner", 0.05F, 0.94F},
    {"lower right corner", 0.95F, 0.94F},
};

} // namespace

int main(int argc, char** argv)
{
    if (argc != 6)
    {
        std::fprintf(stderr,
                     "Usage: background_screenshot_probe CLEAR_R CLEAR_G CLEAR_B FIRST.png SECOND.png\n");
        return 2;
    }
    const Pixel clear{std::atoi(argv[1]), std::atoi(argv[2]), std::atoi(argv[3])};
    const auto first = Screenshot::Load(argv[4]);
    const auto second = Screenshot::Load(argv[5]);
    if (first == nullptr || second == nullptr)
    {
        return 1;
    }
    int failed = 0;
    int levelsDiffer = 0;
    for (const Spot& spot : SPOTS)
    {
        const Pixel a = MeanAround(*first, spot.x, spot.y);
        const Pixel b = MeanAround(*second, spot.x, spot.y);
        for (const auto& [level, colour] : {std::pair{"first", a}, std::pair{"second", b}})
        {
            const int fromClear = Difference(colour, clear);
            const bool passed = fromClear > 12;
            std::printf("%-6s level, %-18s not the clear colour %4d  %s\n", level, spot.where, fromClear,
                        passed ? "ok" : "FAILED");
            failed += passed ? 0 : 1;
        }
        levelsDiffer += Difference(a, b) > 12 ? 1 : 0;
    }
    // Most of the background differs; a moving decoration may happen to pass one spot in both.
    const bool differ = levelsDiffer >= 3;
    std::printf("the two levels' backgrounds differ (spots) %4d  %s\n", levelsDiffer,
                differ ? "ok" : "FAILED");
    failed += differ ? 0 : 1;
    std::printf("%s\n", failed == 0 ? "all passed" : "some failed");
    return failed == 0 ? 0 : 1;
}
