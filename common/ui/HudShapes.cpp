/*
 * Turns shapes described by signed distances into white textures whose alpha is the shape's
 * coverage. The public methods work out sizes in pixels and hand Paint a distance function, which
 * PaintPicture later calls at the pixel centres. Shapes are combined by arithmetic on distances:
 * min joins two, max keeps what they share, max with a negated distance cuts one out, and
 * subtracting a number grows a shape. Positions have y upwards, from the picture's bottom left
 * corner or, in the symbols' helpers, from its centre. Glow alone skips this path and fills its
 * texture at once.
 */
#include "common/ui/HudShapes.h"

#include "engine/core/Vector.h"
#include "engine/platform/WorkerMode.h"
#include "engine/render/Texture.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <numbers>
#include <system_error>
#include <thread>
#include <vector>

namespace Korvale::Tavrine::Common::UI
{
namespace
{

using Engine::Vector2;

constexpr float PI = std::numbers::pi_v<float>;
// Beyond the reach of a picture: as the start of a running min it gives way to the first real
// distance, and returned alone it paints nothing, as its coverage clamps to 0.
constexpr float FAR_AWAY = 1e9F;

float Length(Vector2 v)
{
    return std::sqrt(v.x * v.x + v.y * v.y);
}

float SegmentDistance(Vector2 p, Vector2 a, Vector2 b)
{
    const Vector2 ab{b.x - a.x, b.y - a.y};
    const Vector2 ap{p.x - a.x, p.y - a.y};
    const float lengthSquared = ab.x * ab.x + ab.y * ab.y;
    // The nearest point's place along the segment, held to 0..1 so that a point past an end
    // measures to that end; this gives strokes round caps. From (0, 0) to (10, 0), p = (13, 4)
    // gets 1.3, held to 1, and so distance 5. A segment of no length counts as the point `a`,
    // which avoids a division by zero.
    const float t =
        lengthSquared > 0.0F ? std::clamp((ap.x * ab.x + ap.y * ab.y) / lengthSquared, 0.0F, 1.0F) : 0.0F;
    return Length({ap.x - ab.x * t, ap.y - ab.y * t});
}

// Signed distance to a closed polygon: negative inside (even-odd rule).
float PolygonDistance(Vector2 p, const std::vector<Vector2>& points)
{
    float distance = FAR_AWAY;
    bool inside = false;
    // `j` trails `i` and starts at the last point, so the closing edge is measured too and callers
    // need not repeat the first point.
    for (std::size_t i = 0, j = points.size() - 1; i < points.size(); j = i++)
    {
        const Vector2 a = points[i];
        const Vector2 b = points[j];
        distance = std::min(distance, SegmentDistance(p, a, b));
        // Flips for each edge that a ray from `p` towards larger x crosses. Comparing both ends
        // with the same strict test counts a corner at the ray's height once where the outline
        // passes through it, and skips level edges, whose height would make the division fail.
        if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x)
        {
            inside = !inside;
        }
    }
    return inside ? -distance : distance;
}

float RoundedBoxDistance(Vector2 p, Vector2 halfSize, float radius)
{
    // The position seen from the centre of the nearest corner's circle, folded into one quadrant.
    // With half size 10 by 10 and radius 3, (13, 0) gives q = (6, -7) and distance 3, while the
    // middle gives (-7, -7) and -10. `halfSize` includes the rounding, so a larger radius does not
    // widen the box.
    const Vector2 q{std::abs(p.x) - halfSize.x + radius, std::abs(p.y) - halfSize.y + radius};
    const float outside = Length({std::max(q.x, 0.0F), std::max(q.y, 0.0F)});
    return outside + std::min(std::max(q.x, q.y), 0.0F) - radius;
}

// Zero at the shape's edge and again `thickness` further in: with thickness 4, distances 0 and -4
// give 0, -2 gives -2, and 1 outside stays 1.
float Band(float distance, float thickness)
{
    // The inner band of a shape: its outline drawn inside its edge.
    return std::abs(distance + thickness * 0.5F) - thickness * 0.5F;
}

// Pictures from this many pixels on are painted on several threads at once, a band of rows each:
// every pixel depends on its own position only, so the picture is the same.
constexpr int PARALLEL_PAINT_PIXELS = 64 * 64;
constexpr unsigned MAX_PAINT_THREADS = 4;

// Paints white with the coverage of the shape whose signed distance (in pixels, negative inside)
// `distance` gives for a pixel centre; `shade` scales the brightness by height (0 bottom, 1 top).
void PaintPicture(Engine::Texture& picture, const std::function<float(Vector2)>& distance,
                  const std::function<float(float)>& shade)
{
    const int width = picture.Width();
    const int height = picture.Height();
    const auto paintRows = [&](int firstRow, int endRow)
    {
        for (int y = firstRow; y < endRow; ++y)
        {
            const float brightness =
                shade ? shade((static_cast<float>(y) + 0.5F) / static_cast<float>(height)) : 1.0F;
            for (int x = 0; x < width; ++x)
            {
                // Sampled at the pixel's centre. Several threads may be in this call at once, so a
                // distance function must only read what it captured.
                const float d = distance({static_cast<float>(x) + 0.5F, static_cast<float>(y) + 0.5F});
                // The edge is a ramp one pixel wide: distance -0.5 is opaque, 0 is half covered,
                // 0.2 gives 0.3, and from 0.5 on the pixel is clear.
                const float coverage = std::clamp(0.5F - d, 0.0F, 1.0F);
                picture.SetPixel(x, y, {brightness, brightness, brightness, coverage});
            }
        }
    };
    const unsigned threads =
        width * height >= PARALLEL_PAINT_PIXELS ? Engine::ParallelThreads(MAX_PAINT_THREADS) : 1U;
    const auto bandStart = [&](unsigned band)
    {
        // Multiplying before dividing spreads the remainder and makes the last band end exactly at
        // the height: 70 rows on 4 threads start at 0, 17, 35 and 52 and end at 70. Neighbouring
        // bands share their border value, so no row is missed or painted twice.
        return static_cast<int>(height * band / threads);
    };
    std::vector<std::thread> helpers;
    // With the room set aside first, adding a helper never moves the threads already running.
    helpers.reserve(threads);
    for (unsigned band = 1; band < threads; ++band)
    {
        try
        {
            helpers.emplace_back(paintRows, bandStart(band), bandStart(band + 1));
        }
        catch (const std::system_error&)
        {
            // Where no thread can be started the band is painted here.
            paintRows(bandStart(band), bandStart(band + 1));
        }
    }
    // The calling thread takes the first band itself, so one thread means no helpers and the whole
    // picture here.
    paintRows(0, bandStart(1));
    for (auto& helper : helpers)
    {
        // The helpers work through references to this call's locals and to the picture, so they
        // must end before it returns.
        helper.join();
    }
}

// A picture painted as PaintPicture paints it, when it is first drawn: a run that shows nothing
// never paints it.
std::shared_ptr<Engine::Texture> Paint(int width, int height, std::function<float(Vector2)> distance,
                                       std::function<float(float)> shade = {})
{
    // The painter runs after this call has returned, so it owns both functions; what they capture
    // must be held by value for the same reason.
    return std::make_shared<Engine::Texture>(
        width, height, Engine::Color{1, 1, 1, 0},
        [distance = std::move(distance), shade = std::move(shade)](Engine::Texture& picture)
        { PaintPicture(picture, distance, shade); });
}

// Paints a shape drawn around the picture's centre.
std::shared_ptr<Engine::Texture> PaintCentred(int size, std::function<float(Vector2)> distance)
{
    const float half = static_cast<float>(size) * 0.5F;
    return Paint(size, size,
                 [half, distance = std::move(distance)](Vector2 p) {
                     // Moves the origin to the middle, so the shape can be given in coordinates
                     // that run to `half` on either side.
                     return distance({p.x - half, p.y - half});
                 });
}

std::vector<Vector2> StarPoints(Vector2 centre, float outer, float inner)
{
    std::vector<Vector2> points;
    for (int i = 0; i < 10; ++i)
    {
        // Ten corners 36 degrees apart, the first straight up. Even ones lie on the outer radius
        // and odd ones on the inner, which makes five tips with a notch between each two.
        const float angle = PI * 0.5F + static_cast<float>(i) * PI / 5.0F;
        const float radius = i % 2 == 0 ? outer : inner;
        points.push_back({centre.x + std::cos(angle) * radius, centre.y + std::sin(angle) * radius});
    }
    return points;
}

float TickDistance(Vector2 p, float size)
{
    // The corners are measured from the picture's bottom left, unlike CentredTickDistance. At size
    // 100 the stroke runs (22, 52), (42, 30), (80, 72) and is 15 wide, as the amount taken off the
    // distance is half its width.
    const Vector2 a{size * 0.22F, size * 0.52F};
    const Vector2 b{size * 0.42F, size * 0.30F};
    const Vector2 c{size * 0.80F, size * 0.72F};
    return std::min(SegmentDistance(p, a, b), SegmentDistance(p, b, c)) - size * 0.075F;
}

// A ring around the origin, its band centred on `radius` where Band keeps a band inside the edge.
float RingDistance(Vector2 p, float radius, float thickness)
{
    return std::abs(Length(p) - radius) - thickness * 0.5F;
}

// The confirm symbol's tick around the origin, in hundredths of the picture (`unit`).
float CentredTickDistance(Vector2 p, float unit)
{
    return std::min(SegmentDistance(p, {-16 * unit, 1 * unit}, {-5 * unit, -11 * unit}),
                    SegmentDistance(p, {-5 * unit, -11 * unit}, {17 * unit, 12 * unit})) -
           4.5F * unit;
}

// The symbol's signed distance in pixels around the picture's centre; `unit` is a hundredth of the
// picture's size.
float SymbolDistance(Vector2 p, float unit, HudShapes::Symbol symbol)
{
    switch (symbol)
    {
    case HudShapes::Symbol::Play:
        // Taking 2 units off grows the triangle and rounds its corners. Its corners' x values
        // average about 0, so its weight sits at the centre although the tip reaches further out
        // than the base.
        return PolygonDistance(p, {{-11 * unit, -19 * unit}, {-11 * unit, 19 * unit}, {21 * unit, 0}}) -
               2 * unit;
    case HudShapes::Symbol::Forward:
        // The first triangle's tip touches the middle of the second one's base at x = 1, so the
        // grown shapes run together there.
        return std::min(
                   PolygonDistance(p, {{-21 * unit, -15 * unit}, {-21 * unit, 15 * unit}, {1 * unit, 0}}),
                   PolygonDistance(p, {{1 * unit, -15 * unit}, {1 * unit, 15 * unit}, {23 * unit, 0}})) -
               2 * unit;
    case HudShapes::Symbol::Eye:
    {
        // Two arcs meeting at the corners, and the pupil.
        const float lid =
            std::max(Length({p.x, p.y + 22 * unit}) - 30 * unit, Length({p.x, p.y - 22 * unit}) - 30 * unit);
        // Taking the size of the distance turns the filled lens into a line along its edge, 3
        // units to either side.
        const float outline = std::abs(lid) - 3 * unit;
        return std::min(outline, Length(p) - 6 * unit);
    }
    case HudShapes::Symbol::Target:
        return std::min({RingDistance(p, 21 * unit, 5 * unit), RingDistance(p, 11 * unit, 5 * unit),
                         Length(p) - 3.5F * unit});
    case HudShapes::Symbol::Settings:
    {
        const float angle = std::atan2(p.y, p.x);
        // Eight teeth on a wheel with a hole.
        const float teeth = std::cos(angle * 8.0F) > 0.3F ? 25 * unit : 19 * unit;
        const float wheel = Length(p) - teeth;
        return std::max(wheel, -(Length(p) - 8 * unit));
    }
    case HudShapes::Symbol::Left:
        return std::min(SegmentDistance(p, {8 * unit, 18 * unit}, {-10 * unit, 0}),
                        SegmentDistance(p, {-10 * unit, 0}, {8 * unit, -18 * unit})) -
               4.5F * unit;
    case HudShapes::Symbol::Right:
        return std::min(SegmentDistance(p, {-8 * unit, 18 * unit}, {10 * unit, 0}),
                        SegmentDistance(p, {10 * unit, 0}, {-8 * unit, -18 * unit})) -
               4.5F * unit;
    case HudShapes::Symbol::Confirm:
        return CentredTickDistance(p, unit);
    case HudShapes::Symbol::Close:
        return std::min(SegmentDistance(p, {-14 * unit, -14 * unit}, {14 * unit, 14 * unit}),
                        SegmentDistance(p, {-14 * unit, 14 * unit}, {14 * unit, -14 * unit})) -
               4.5F * unit;
    case HudShapes::Symbol::Lock:
    {
        // The body spans y from -25 to 7 units, below the shackle's centre at 9.
        const float body = RoundedBoxDistance({p.x, p.y + 9 * unit}, {21 * unit, 16 * unit}, 4 * unit);
        const Vector2 shackleCentre{p.x, p.y - 9 * unit};
        // Above its centre the shackle is half a ring; below it are two upright legs 6 units wide
        // at x = 13 and -13. Both forms agree at the centre's height, so they join without a step.
        // The legs end at y = -1, inside the body, which hides their ends.
        const float shackle = shackleCentre.y > 0.0F
                                  ? RingDistance(shackleCentre, 13 * unit, 6 * unit)
                                  : std::max(std::abs(std::abs(shackleCentre.x) - 13 * unit) - 3 * unit,
                                             -shackleCentre.y - 10 * unit);
        const float keyhole = Length({p.x, p.y + 6 * unit}) - 4 * unit;
        // The keyhole is cut after body and shackle are joined, so it goes through both.
        return std::max(std::min(body, shackle), -keyhole);
    }
    case HudShapes::Symbol::Badge:
        // Scaling the position up shrinks the tick: its right end at x = 17 lands at about 13
        // units.
        return std::max(Length(p) - 46 * unit, -CentredTickDistance({p.x * 1.3F, p.y * 1.3F}, unit));
    }
    // Reached only by a value outside the enum, which gives an empty picture.
    return FAR_AWAY;
}

float IconDistance(Vector2 p, float size, HudShapes::Icon icon)
{
    const Vector2 centre{size * 0.5F, size * 0.5F};
    const Vector2 local{p.x - centre.x, p.y - centre.y};
    const float unit = size / 100.0F;
    switch (icon)
    {
    case HudShapes::Icon::Pause:
        // Adding to x moves a bar left. The bars cover 5 to 15 units on either side, leaving a gap
        // of 10 between them.
        return std::min(RoundedBoxDistance({local.x + 10 * unit, local.y}, {5 * unit, 18 * unit}, 3 * unit),
                        RoundedBoxDistance({local.x - 10 * unit, local.y}, {5 * unit, 18 * unit}, 3 * unit));
    case HudShapes::Icon::Resume:
        // The same triangle as the menu's play buttons.
        return SymbolDistance(local, unit, HudShapes::Symbol::Play);
    case HudShapes::Icon::Restart:
    {
        // A ring open at the upper right, with an arrow head at its end.
        const float radius = 18 * unit;
        const float angle = std::atan2(local.y, local.x);
        // The gap runs from 27 to 81 degrees, anticlockwise from the right. Inside it the arc
        // counts as far away, so only the arrow head can paint there.
        const bool open = angle > 0.15F * PI && angle < 0.45F * PI;
        const float arc = open ? FAR_AWAY : std::abs(Length(local) - radius) - 4 * unit;
        // The end of the arc at 81 degrees, about (2.8, 17.8) units. The head is built around it
        // and points right, into the gap; changing the gap's upper angle means changing it here
        // too.
        const Vector2 tip{std::cos(0.45F * PI) * radius, std::sin(0.45F * PI) * radius};
        const float head = PolygonDistance(local, {{tip.x - 10 * unit, tip.y + 9 * unit},
                                                   {tip.x - 10 * unit, tip.y - 9 * unit},
                                                   {tip.x + 6 * unit, tip.y}});
        return std::min(arc, head);
    }
    case HudShapes::Icon::Menu:
    {
        float d = FAR_AWAY;
        for (const float x : {-10.5F, 10.5F})
        {
            for (const float y : {-10.5F, 10.5F})
            {
                // Four squares of 15 units, each from 3 to 18 units off the middle lines, so the
                // gaps between them are 6 wide.
                d = std::min(d, RoundedBoxDistance({local.x - x * unit, local.y - y * unit},
                                                   {7.5F * unit, 7.5F * unit}, 2.5F * unit));
            }
        }
        return d;
    }
    case HudShapes::Icon::Stats:
    {
        float d = FAR_AWAY;
        const std::array<float, 3> heights{10, 18, 14};
        for (int i = 0; i < 3; ++i)
        {
            const float x = static_cast<float>(i - 1) * 13 * unit;
            // Half the bar's height. The centre is lifted by the same amount from -18, so the bars
            // share a base line there and their tops stand at 2, 18 and 10.
            const float h = heights[static_cast<std::size_t>(i)] * unit;
            d = std::min(
                d, RoundedBoxDistance({local.x - x, local.y + 18 * unit - h}, {4.5F * unit, h}, 2 * unit));
        }
        return d;
    }
    }
    return FAR_AWAY;
}

} // namespace

std::shared_ptr<Engine::Texture> HudShapes::Disc(int size)
{
    // One pixel of margin keeps the soft edge inside the picture: at size 64 the radius is 31.
    const float radius = static_cast<float>(size) * 0.5F - 1.0F;
    const Vector2 centre{static_cast<float>(size) * 0.5F, static_cast<float>(size) * 0.5F};
    return Paint(size, size, [=](Vector2 p) { return Length({p.x - centre.x, p.y - centre.y}) - radius; });
}

std::shared_ptr<Engine::Texture> HudShapes::Ring(int size, float thickness)
{
    const float radius = static_cast<float>(size) * 0.5F - 1.0F;
    // A share of the size, so 0.1 at size 64 gives a band of 6.4 pixels, running inwards from the
    // rim.
    const float band = thickness * static_cast<float>(size);
    const Vector2 centre{static_cast<float>(size) * 0.5F, static_cast<float>(size) * 0.5F};
    return Paint(size, size,
                 [=](Vector2 p) {
                     return Band(Length({p.x - centre.x, p.y - centre.y}) - radius, band);
                 });
}

std::shared_ptr<Engine::Texture> HudShapes::Panel(int width, int height, int radius)
{
    // Square panels run to their very edge, so that stretched over the screen they leave no seam.
    const float inset = radius > 0 ? 1.0F : -1.0F;
    const Vector2 half{static_cast<float>(width) * 0.5F - inset, static_cast<float>(height) * 0.5F - inset};
    return Paint(
        width, height,
        [=](Vector2 p)
        {
            return RoundedBoxDistance(
                {p.x - static_cast<float>(width) * 0.5F, p.y - static_cast<float>(height) * 0.5F}, half,
                static_cast<float>(radius));
        },
        [](float height01) { return 0.78F + 0.22F * height01; });
}

std::shared_ptr<Engine::Texture> HudShapes::PanelOutline(int width, int height, int radius, int thickness)
{
    const Vector2 half{static_cast<float>(width) * 0.5F - 1.0F, static_cast<float>(height) * 0.5F - 1.0F};
    return Paint(width, height,
                 [=](Vector2 p)
                 {
                     // Here the thickness is in pixels, not a share of the size as in Ring.
                     return Band(RoundedBoxDistance({p.x - static_cast<float>(width) * 0.5F,
                                                     p.y - static_cast<float>(height) * 0.5F},
                                                    half, static_cast<float>(radius)),
                                 static_cast<float>(thickness));
                 });
}

std::shared_ptr<Engine::Texture> HudShapes::Star(int size, bool filled)
{
    const float s = static_cast<float>(size);
    // Centred a little below the middle, since the top tip reaches higher than the lower two reach
    // down: at size 100 the tips span y from about 8 to 95.
    const auto points = StarPoints({s * 0.5F, s * 0.47F}, s * 0.48F, s * 0.2F);
    const float band = s * 0.06F;
    return Paint(size, size,
                 [=](Vector2 p)
                 {
                     const float d = PolygonDistance(p, points);
                     return filled ? d : Band(d, band);
                 });
}

std::shared_ptr<Engine::Texture> HudShapes::Tick(int size, bool filled)
{
    const float s = static_cast<float>(size);
    const float band = s * 0.035F;
    return Paint(size, size,
                 [=](Vector2 p)
                 {
                     const float d = TickDistance(p, s);
                     return filled ? d : Band(d, band);
                 });
}

std::shared_ptr<Engine::Texture> HudShapes::Diamond(int size)
{
    const float s = static_cast<float>(size);
    // The outline starts at the bottom point and goes round anticlockwise, ending at the left
    // corner.
    const std::vector<Vector2> outline{{s * 0.5F, s * 0.06F},
                                       {s * 0.94F, s * 0.6F},
                                       {s * 0.76F, s * 0.86F},
                                       {s * 0.24F, s * 0.86F},
                                       {s * 0.06F, s * 0.6F}};
    const float facet = s * 0.03F;
    return Paint(size, size,
                 [=](Vector2 p)
                 {
                     const float body = PolygonDistance(p, outline);
                     // The facets: the crown's edge and the lines down to the point, cut out of the body.
                     const float crown = SegmentDistance(p, {s * 0.06F, s * 0.6F}, {s * 0.94F, s * 0.6F});
                     const float left = SegmentDistance(p, {s * 0.36F, s * 0.6F}, {s * 0.5F, s * 0.06F});
                     const float right = SegmentDistance(p, {s * 0.64F, s * 0.6F}, {s * 0.5F, s * 0.06F});
                     const float lines = std::min({crown, left, right}) - facet;
                     // The lines are twice `facet` wide, as it is the distance to either side, and
                     // become clear gaps rather than darker strokes.
                     return std::max(body, -lines);
                 });
}

std::shared_ptr<Engine::Texture> HudShapes::ButtonIcon(int size, Icon icon)
{
    const float s = static_cast<float>(size);
    const Vector2 centre{s * 0.5F, s * 0.5F};
    return Paint(
        size, size,
        [=](Vector2 p)
        {
            const float rim = Band(Length({p.x - centre.x, p.y - centre.y}) - (s * 0.5F - 1.0F), s * 0.04F);
            return std::min(rim, IconDistance(p, s, icon));
        });
}

std::shared_ptr<Engine::Texture> HudShapes::SymbolIcon(int size, Symbol symbol)
{
    const float unit = static_cast<float>(size) / 100.0F;
    return PaintCentred(size, [=](Vector2 p) { return SymbolDistance(p, unit, symbol); });
}

std::shared_ptr<Engine::Texture> HudShapes::RingedSymbolIcon(int size, Symbol symbol)
{
    const float s = static_cast<float>(size);
    const float unit = s / 100.0F;
    return PaintCentred(size,
                        [=](Vector2 p)
                        {
                            // The radius is the middle of the band, so half of it is taken off to
                            // put the outer edge one pixel inside the picture, where ButtonIcon
                            // has it. At size 100 both rims run from 45 to 49.
                            const float rim = RingDistance(p, s * 0.5F - 1.0F - s * 0.02F, s * 0.04F);
                            return std::min(rim, SymbolDistance(p, unit, symbol));
                        });
}

std::shared_ptr<Engine::Texture> HudShapes::Glow(int size, float sharpness)
{
    auto texture = std::make_shared<Engine::Texture>(size, size, Engine::Color{1, 1, 1, 0});
    const float half = static_cast<float>(size) * 0.5F;
    for (int y = 0; y < size; ++y)
    {
        for (int x = 0; x < size; ++x)
        {
            const float r = Length(
                {(static_cast<float>(x) + 0.5F - half) / half, (static_cast<float>(y) + 0.5F - half) / half});
            // The corners lie further out than 1, and clamping them to 0 first matters: a negative
            // base with a fractional exponent is not a number.
            const float falloff = std::clamp(1.0F - r, 0.0F, 1.0F);
            // Halfway to the rim a sharpness of 1 gives 0.25 and one of 3 gives 0.0625.
            texture->SetPixel(x, y, {1, 1, 1, std::pow(falloff, 1.0F + sharpness)});
        }
    }
    return texture;
}

} // namespace Korvale::Tavrine::Common::UI
