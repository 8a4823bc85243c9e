/*
 * Draws white symbols into square textures by measuring, at each pixel centre, the signed distance
 * in pixels to a shape's edge, negative inside, and turning it into alpha. Icon and RingIcon wrap
 * SymbolDistance in a function that Paint calls once per pixel. The distances combine by one
 * convention: min joins shapes, max keeps their overlap, max with a negated distance cuts a hole,
 * and subtracting a number thickens the shape and rounds its corners. Nothing is shared between
 * calls, so pictures can be made in any order.
 */
#include "menu/MenuShapes.h"

#include "engine/core/Vector.h"
#include "engine/render/Texture.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

namespace Korvale::Tavrine::Menu
{
namespace
{

using Engine::Vector2;

// Larger than any distance within a picture, so the first edge measured replaces it. Returned for
// a symbol without a case, it gives alpha 0 everywhere.
constexpr float FAR_AWAY = 1e9F;

float Length(Vector2 v)
{
    return std::sqrt(v.x * v.x + v.y * v.y);
}

// Projects p onto the line and clamps to the ends, so distances past an end are measured to that
// end point. A segment of zero length uses a, which avoids dividing by zero.
float SegmentDistance(Vector2 p, Vector2 a, Vector2 b)
{
    const Vector2 ab{b.x - a.x, b.y - a.y};
    const Vector2 ap{p.x - a.x, p.y - a.y};
    const float lengthSquared = ab.x * ab.x + ab.y * ab.y;
    const float t =
        lengthSquared > 0.0F ? std::clamp((ap.x * ab.x + ap.y * ab.y) / lengthSquared, 0.0F, 1.0F) : 0.0F;
    return Length({ap.x - ab.x * t, ap.y - ab.y * t});
}

// Signed distance to a closed polygon, negative inside.
float PolygonDistance(Vector2 p, const std::vector<Vector2>& points)
{
    float distance = FAR_AWAY;
    bool inside = false;
    // j trails i and starts at the last point, so the closing edge is included.
    for (std::size_t i = 0, j = points.size() - 1; i < points.size(); j = i++)
    {
        const Vector2 a = points[i];
        const Vector2 b = points[j];
        distance = std::min(distance, SegmentDistance(p, a, b));
        // Counts edges crossed by a ray running right from p; an odd count means inside. The first
        // test also rules out level edges, so the division never meets zero.
        if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x)
        {
            inside = !inside;
        }
    }
    return inside ? -distance : distance;
}

// halfSize includes the rounded corners. With half size 21 by 16 and radius 4, p = (21, 0) gives q
// = (4, -12) and 4 + 0 - 4 = 0, exactly on the edge.
float BoxDistance(Vector2 p, Vector2 halfSize, float radius)
{
    const Vector2 q{std::abs(p.x) - halfSize.x + radius, std::abs(p.y) - halfSize.y + radius};
    return Length({std::max(q.x, 0.0F), std::max(q.y, 0.0F)}) + std::min(std::max(q.x, q.y), 0.0F) - radius;
}

// The radius runs to the middle of the band, with half the thickness on either side.
float RingDistance(Vector2 p, float radius, float thickness)
{
    return std::abs(Length(p) - radius) - thickness * 0.5F;
}

float TickDistance(Vector2 p, float unit)
{
    return std::min(SegmentDistance(p, {-16 * unit, 1 * unit}, {-5 * unit, -11 * unit}),
                    SegmentDistance(p, {-5 * unit, -11 * unit}, {17 * unit, 12 * unit})) -
           4.5F * unit;
}

// The symbol's signed distance in pixels around the picture's centre; `unit` is a hundredth of the
// picture's size.
float SymbolDistance(Vector2 p, float unit, MenuShapes::Symbol symbol)
{
    switch (symbol)
    {
    case MenuShapes::Symbol::Play:
        return PolygonDistance(p, {{-11 * unit, -19 * unit}, {-11 * unit, 19 * unit}, {21 * unit, 0}}) -
               2 * unit;
    case MenuShapes::Symbol::Forward:
        return std::min(
                   PolygonDistance(p, {{-21 * unit, -15 * unit}, {-21 * unit, 15 * unit}, {1 * unit, 0}}),
                   PolygonDistance(p, {{1 * unit, -15 * unit}, {1 * unit, 15 * unit}, {23 * unit, 0}})) -
               2 * unit;
    case MenuShapes::Symbol::Eye:
    {
        // Two arcs meeting at the corners, and the pupil.
        const float lid =
            std::max(Length({p.x, p.y + 22 * unit}) - 30 * unit, Length({p.x, p.y - 22 * unit}) - 30 * unit);
        const float outline = std::abs(lid) - 3 * unit;
        return std::min(outline, Length(p) - 6 * unit);
    }
    case MenuShapes::Symbol::Target:
        return std::min({RingDistance(p, 21 * unit, 5 * unit), RingDistance(p, 11 * unit, 5 * unit),
                         Length(p) - 3.5F * unit});
    case MenuShapes::Symbol::Settings:
    {
        const float angle = std::atan2(p.y, p.x);
        // Eight teeth on a wheel with a hole.
        const float teeth = std::cos(angle * 8.0F) > 0.3F ? 25 * unit : 19 * unit;
        const float wheel = Length(p) - teeth;
        // The negated circle removes the hub, 8 units in radius.
        return std::max(wheel, -(Length(p) - 8 * unit));
    }
    case MenuShapes::Symbol::Left:
        return std::min(SegmentDistance(p, {8 * unit, 18 * unit}, {-10 * unit, 0}),
                        SegmentDistance(p, {-10 * unit, 0}, {8 * unit, -18 * unit})) -
               4.5F * unit;
    case MenuShapes::Symbol::Right:
        return std::min(SegmentDistance(p, {-8 * unit, 18 * unit}, {10 * unit, 0}),
                        SegmentDistance(p, {10 * unit, 0}, {-8 * unit, -18 * unit})) -
               4.5F * unit;
    case MenuShapes::Symbol::Confirm:
        return TickDistance(p, unit);
    case MenuShapes::Symbol::Close:
        return std::min(SegmentDistance(p, {-14 * unit, -14 * unit}, {14 * unit, 14 * unit}),
                        SegmentDistance(p, {-14 * unit, 14 * unit}, {14 * unit, -14 * unit})) -
               4.5F * unit;
    case MenuShapes::Symbol::Lock:
    {
        const float body = BoxDistance({p.x, p.y + 9 * unit}, {21 * unit, 16 * unit}, 4 * unit);
        const Vector2 shackleCentre{p.x, p.y - 9 * unit};
        // Upper half of a ring, then two straight legs reaching 10 units down. They end at y = -1,
        // below the body's top at y = 7, so no gap shows.
        const float shackle = shackleCentre.y > 0.0F
                                  ? RingDistance(shackleCentre, 13 * unit, 6 * unit)
                                  : std::max(std::abs(std::abs(shackleCentre.x) - 13 * unit) - 3 * unit,
                                             -shackleCentre.y - 10 * unit);
        const float keyhole = Length({p.x, p.y + 6 * unit}) - 4 * unit;
        // The keyhole is cut last, after body and shackle are joined, so it goes through both.
        return std::max(std::min(body, shackle), -keyhole);
    }
    case MenuShapes::Symbol::Badge:
        // Scaling p up by 1.3 shrinks the tick by the same factor before it is cut out of the
        // disc.
        return std::max(Length(p) - 46 * unit, -TickDistance({p.x * 1.3F, p.y * 1.3F}, unit));
    }
    return FAR_AWAY;
}

std::shared_ptr<Engine::Texture> Paint(int size, const std::function<float(Vector2)>& distance)
{
    auto texture = std::make_shared<Engine::Texture>(size, size, Engine::Color{1, 1, 1, 0});
    const float half = static_cast<float>(size) * 0.5F;
    for (int y = 0; y < size; ++y)
    {
        for (int x = 0; x < size; ++x)
        {
            // Textures run upwards from their first row.
            const float d =
                distance({static_cast<float>(x) + 0.5F - half, static_cast<float>(y) + 0.5F - half});
            // Fades the edge over one pixel: d = -0.5 is opaque, 0 is half, 0.5 is clear. This
            // relies on distances being in pixels, not units.
            texture->SetPixel(x, y, {1, 1, 1, std::clamp(0.5F - d, 0.0F, 1.0F)});
        }
    }
    return texture;
}

} // namespace

std::shared_ptr<Engine::Texture> MenuShapes::Icon(int size, Symbol symbol)
{
    const float unit = static_cast<float>(size) / 100.0F;
    return Paint(size, [=](Vector2 p) { return SymbolDistance(p, unit, symbol); });
}

std::shared_ptr<Engine::Texture> MenuShapes::RingIcon(int size, Symbol symbol)
{
    const float s = static_cast<float>(size);
    const float unit = s / 100.0F;
    return Paint(size,
                 [=](Vector2 p)
                 {
                     // At size 100 the band runs from 45 to 49, leaving a pixel of margin so the
                     // soft edge isn't clipped by the texture's border.
                     const float rim = RingDistance(p, s * 0.5F - 1.0F - s * 0.02F, s * 0.04F);
                     return std::min(rim, SymbolDistance(p, unit, symbol));
                 });
}

} // namespace Korvale::Tavrine::Menu
