// Checks a mid-level screenshot of the game scene: the planet in the middle, a gizmo lit on its left
// and right rim, notes on the left and right staves around the planet, and the HUD along the top.
// Prints one line per check and exits with 0 when all of them pass.

#include "tests/app/Screenshot.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace
{

using Korvale::Testing::Pixel;

int Difference(Pixel a, Pixel b)
{
    return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b);
}

bool Vivid(Pixel p)
{
    const int high = std::max({p.r, p.g, p.b});
    const int low = std::min({p.r, p.g, p.b});
    return high > 170 && high - low > 60;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2)
    {
        std::fprintf(stderr, "Usage: game_screenshot_probe SCREENSHOT.png\n");
        return 2;
    }
    const auto image = Korvale::Testing::Screenshot::Load(argv[1]);
    if (image == nullptr)
    {
        return 1;
    }
    const int width = image->Width();
    const int height = image->Height();
    const int cx = width / 2;
    const int cy = height / 2;
    const Pixel background = image->At(2, height - 3);
    const Pixel centre = image->At(cx, cy);

    // The planet's rim on the middle row: where the planet's colour ends.
    int rimRight = cx;
    while (rimRight < width - 1 && Difference(image->At(rimRight, cy), centre) < 40)
    {
        ++rimRight;
    }
    int rimLeft = cx;
    while (rimLeft > 0 && Difference(image->At(rimLeft, cy), centre) < 40)
    {
        --rimLeft;
    }
    const int radius = (rimRight - rimLeft) / 2;

    const auto countIn = [&](int x0, int y0, int x1, int y1, auto&& test)
    {
        int count = 0;
        for (int y = std::max(0, y0); y < std::min(height, y1); ++y)
        {
            for (int x = std::max(0, x0); x < std::min(width, x1); ++x)
            {
                count += test(x, y, image->At(x, y)) ? 1 : 0;
            }
        }
        return count;
    };
    const auto brightOverBackground = [&](int, int, Pixel p)
    {
        return Difference(p, background) > 150;
    };
    const int band = radius / 4;
    const int leftGizmo = countIn(rimLeft - band, cy - band, rimLeft + 4, cy + band, brightOverBackground);
    const int rightGizmo = countIn(rimRight - 4, cy - band, rimRight + band, cy + band, brightOverBackground);
    // Notes: vivid pixels in the ring around the planet, away from the gizmos' glows.
    const auto noteAt = [&](bool left)
    {
        return [&, left](int x, int y, Pixel p)
        {
            const int dx = x - cx;
            const int dy = y - cy;
            const int distanceSquared = dx * dx + dy * dy;
            return (left ? dx < 0 : dx > 0) && std::abs(dy) > band &&
                   distanceSquared > (radius + 3) * (radius + 3) &&
                   distanceSquared < (radius * 3 / 2) * (radius * 3 / 2) && Vivid(p);
        };
    };
    const int leftNotes = countIn(cx - 2 * radius, cy - 2 * radius, cx, cy + 2 * radius, noteAt(true));
    const int rightNotes = countIn(cx, cy - 2 * radius, cx + 2 * radius, cy + 2 * radius, noteAt(false));
    const int hud = countIn(0, 0, width, height / 8, brightOverBackground);

    struct Check
    {
        const char* what;
        bool passed;
        int figure;
    };
    const Check checks[] = {
        {"planet in the middle (its radius in pixels)",
         Difference(centre, background) > 40 && radius > width / 8, radius},
        {"left gizmo on the rim (bright pixels)", leftGizmo > 40, leftGizmo},
        {"right gizmo on the rim (bright pixels)", rightGizmo > 40, rightGizmo},
        {"notes on the left staff (vivid pixels)", leftNotes > 30, leftNotes},
        {"notes on the right staff (vivid pixels)", rightNotes > 30, rightNotes},
        {"HUD along the top (bright pixels)", hud > 300, hud},
    };
    int failed = 0;
    for (const Check& check : checks)
    {
        std::printf("%-46s %6d  %s\n", check.what, check.figure, check.passed ? "ok" : "FAILED");
        failed += check.passed ? 0 : 1;
    }
    const int total = static_cast<int>(sizeof(checks) / sizeof(checks[0]));
    std::printf("%d passed, %d failed\n", total - failed, failed);
    return failed == 0 ? 0 : 1;
}
