// Checks a mid-level screenshot of the game scene: the planet in the middle, a gizmo lit on its left
// and right rim, notes on the left and right staves around the planet, the HUD along the top, and
// the progress bar at the top edge, lit from its left end, clear of the pause button and the energy
// bar, and the section number under the energy bar.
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

// The greys and creams of the HUD's own drawings (the pause button, the energy bar, the section
// number), as opposed to the colours of notes and lit spans.
bool Light(Pixel p)
{
    const int high = std::max({p.r, p.g, p.b});
    const int low = std::min({p.r, p.g, p.b});
    return low > 120 && high - low < 90;
}

// The section number's grey, which no note or lit span has.
bool Grey(Pixel p)
{
    const int high = std::max({p.r, p.g, p.b});
    const int low = std::min({p.r, p.g, p.b});
    return low > 120 && high - low < 40;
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

    // The planet's rim on the middle row: the first step in colour out from the centre. The light
    // shades the planet gradually from its lit side to its rim, while its outline is a sharp edge.
    int rimRight = cx;
    while (rimRight < width - 1 && Difference(image->At(rimRight + 1, cy), image->At(rimRight, cy)) < 40)
    {
        ++rimRight;
    }
    int rimLeft = cx;
    while (rimLeft > 0 && Difference(image->At(rimLeft - 1, cy), image->At(rimLeft, cy)) < 40)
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

    // The progress bar: the rows from the top that differ from the background at the bar's right
    // end, which the cursor has not reached mid-section. The background there is sampled just below
    // the tallest bar allowed, since the background's gradients change colour across the screen.
    const Pixel barBackground = image->At(width - 3, height / 25 + 4);
    int barHeight = 0;
    while (barHeight < height / 4 && Difference(image->At(width - 3, barHeight), barBackground) > 20)
    {
        ++barHeight;
    }
    const int barRow = barHeight / 2;
    int litRun = 0;
    while (litRun < width && Vivid(image->At(litRun, barRow)))
    {
        ++litRun;
    }
    const bool unlitEnd = !Vivid(image->At(width - 3, barRow));
    // The first row under the bar where the pause button or the energy bar is drawn.
    const auto firstLightRow = [&](int x0, int x1)
    {
        for (int y = barHeight; y < height / 4; ++y)
        {
            for (int x = x0; x < x1; ++x)
            {
                if (Light(image->At(x, y)))
                {
                    return y;
                }
            }
        }
        return height / 4;
    };
    const int pauseTop = firstLightRow(0, width / 4);
    const int energyTop = firstLightRow(width / 2 + width / 8, width);
    const int gap = std::min(pauseTop, energyTop) - barHeight;
    // The section number stands under the energy bar: the grey below the bar's last lit row.
    const auto lightInRow = [&](int y, int x0, int x1)
    {
        for (int x = x0; x < x1; ++x)
        {
            if (Light(image->At(x, y)))
            {
                return true;
            }
        }
        return false;
    };
    int energyBottom = energyTop;
    while (energyBottom < height / 4 && lightInRow(energyBottom, width / 2 + width / 8, width))
    {
        ++energyBottom;
    }
    const int sectionNumber = countIn(width / 2 + width / 8, energyBottom + 1, width, height / 4,
                                      [&](int, int, Pixel p) { return Grey(p); });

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
        {"progress bar at the top edge (its height)", barHeight >= 4 && barHeight <= height / 25, barHeight},
        {"lit spans from the bar's left end (pixels)", litRun >= width / 100 && unlitEnd, litRun},
        {"bar clear of pause button and energy (gap)", gap >= 2, gap},
        {"section number under the energy bar (grey pixels)", sectionNumber > 100, sectionNumber},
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
