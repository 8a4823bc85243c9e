/*
 * Computes luminance and contrast from colour channels and uses them to move a colour towards
 * white or black until it stands out. WithContrast rates a candidate by its worst background
 * through LeastContrast, picks the better extreme and then bisects the share of it to mix in. The
 * functions keep no state, and contrast ignores alpha, so a translucent colour is rated as if it
 * were opaque.
 */
#include "library/utils/ColorUtils.h"

#include <algorithm>
#include <cmath>

namespace Korvale::Library::Utils
{
namespace
{

// Each step halves the interval of mix shares, so 24 steps narrow it from 1 to about 0.00000006,
// roughly the resolution of a float just below 1.
constexpr int SEARCH_STEPS = 24;

float Linear(float channel)
{
    const float c = std::clamp(channel, 0.0F, 1.0F);
    // The sRGB decoding curve: a straight line near black and a power above it. A channel of 0.5
    // becomes about 0.214.
    return c <= 0.04045F ? c / 12.92F : std::pow((c + 0.055F) / 1.055F, 2.4F);
}

Engine::Color Mix(Engine::Color from, Engine::Color to, float t)
{
    return {from.r + (to.r - from.r) * t, from.g + (to.g - from.g) * t, from.b + (to.b - from.b) * t, from.a};
}

float LeastContrast(Engine::Color color, std::span<const Engine::Color> backgrounds)
{
    // 21 is the highest ratio there is, so the first background can only lower it. With no
    // backgrounds it is returned as is, and WithContrast keeps the colour for a minRatio up to 21.
    float least = 21.0F;
    for (const Engine::Color background : backgrounds)
    {
        least = std::min(least, ColorUtils::ContrastRatio(color, background));
    }
    return least;
}

} // namespace

Engine::Color ColorUtils::GetTransparent(Engine::Color source)
{
    return {source.r, source.g, source.b, 0.0F};
}

Engine::Color ColorUtils::Over(Engine::Color top, Engine::Color bottom)
{
    const float a = std::clamp(top.a, 0.0F, 1.0F);
    return {top.r * a + bottom.r * (1.0F - a), top.g * a + bottom.g * (1.0F - a),
            top.b * a + bottom.b * (1.0F - a), 1.0F};
}

float ColorUtils::RelativeLuminance(Engine::Color color)
{
    return 0.2126F * Linear(color.r) + 0.7152F * Linear(color.g) + 0.0722F * Linear(color.b);
}

float ColorUtils::ContrastRatio(Engine::Color first, Engine::Color second)
{
    const float a = RelativeLuminance(first);
    const float b = RelativeLuminance(second);
    // The 0.05 keeps the divisor above zero for black: white on black gives 1.05 / 0.05 = 21.
    return (std::max(a, b) + 0.05F) / (std::min(a, b) + 0.05F);
}

Engine::Color ColorUtils::WithContrast(Engine::Color color, std::span<const Engine::Color> backgrounds,
                                       float minRatio)
{
    if (LeastContrast(color, backgrounds) >= minRatio)
    {
        return color;
    }
    const Engine::Color white{1, 1, 1, color.a};
    const Engine::Color black{0, 0, 0, color.a};
    // Over a single background of luminance 0.2, white reaches 1.05 / 0.25 = 4.2 and black 0.25 /
    // 0.05 = 5, so black is taken. A tie goes to white.
    const Engine::Color extreme =
        LeastContrast(white, backgrounds) >= LeastContrast(black, backgrounds) ? white : black;
    if (LeastContrast(extreme, backgrounds) < minRatio)
    {
        return extreme;
    }
    // `high` always reaches the ratio, so the result does; the share found is the least one where
    // the contrast grows all the way to the extreme, as it does over backgrounds on one side of it.
    float low = 0.0F;
    float high = 1.0F;
    // Share 0 is the colour that failed above and share 1 the extreme that passed. The first test
    // is at 0.5; if that passes the next is at 0.25, otherwise at 0.75.
    for (int step = 0; step < SEARCH_STEPS; ++step)
    {
        const float middle = (low + high) * 0.5F;
        (LeastContrast(Mix(color, extreme, middle), backgrounds) >= minRatio ? high : low) = middle;
    }
    return Mix(color, extreme, high);
}

} // namespace Korvale::Library::Utils
