/*
 * Evaluates a gradient by sampling the colour keys and the alpha keys separately and joining the
 * results, so the two lists may differ in length and times. The constructor sorts both lists, and
 * the binary search in Sample relies on that order. A list without keys yields white or full
 * opacity.
 */
#include "engine/render/Gradient.h"

#include <algorithm>

namespace Korvale::Engine
{
namespace
{

template <class Key, class Value, class Read>
Value Sample(const std::vector<Key>& keys, float time, Value fallback, Read read)
{
    if (keys.empty())
    {
        return fallback;
    }
    if (time <= keys.front().time)
    {
        return read(keys.front());
    }
    if (time >= keys.back().time)
    {
        return read(keys.back());
    }
    // The tests above leave a time between the first and last key, so both neighbours exist. With
    // keys at 0, 0.4 and 1, time 0.55 falls between the last two and t is 0.15 / 0.6 = 0.25.
    const auto next = std::upper_bound(keys.begin(), keys.end(), time,
                                       [](float t, const Key& key) { return t < key.time; });
    const Key& a = *(next - 1);
    const Key& b = *next;
    const float span = b.time - a.time;
    const float t = span > 0.0F ? (time - a.time) / span : 1.0F;
    return Value::Lerp(read(a), read(b), t);
}

struct Alpha
{
    float value;
    static Alpha Lerp(Alpha a, Alpha b, float t) { return {a.value + (b.value - a.value) * t}; }
};

struct Rgb
{
    Color color;
    static Rgb Lerp(Rgb a, Rgb b, float t)
    {
        return {{a.color.r + (b.color.r - a.color.r) * t, a.color.g + (b.color.g - a.color.g) * t,
                 a.color.b + (b.color.b - a.color.b) * t, 1.0F}};
    }
};

} // namespace

Gradient::Gradient(std::vector<GradientColorKey> colors, std::vector<GradientAlphaKey> alphas)
    : colorKeys(std::move(colors))
    , alphaKeys(std::move(alphas))
{
    // Stable, so keys sharing a time keep their given order: two inner keys at 0.5 make a hard
    // step from the first to the second.
    std::stable_sort(colorKeys.begin(), colorKeys.end(),
                     [](const auto& a, const auto& b) { return a.time < b.time; });
    std::stable_sort(alphaKeys.begin(), alphaKeys.end(),
                     [](const auto& a, const auto& b) { return a.time < b.time; });
}

Color Gradient::Evaluate(float time) const
{
    Color result =
        Sample(colorKeys, time, Rgb{{1, 1, 1, 1}}, [](const GradientColorKey& k) { return Rgb{k.color}; })
            .color;
    result.a =
        Sample(alphaKeys, time, Alpha{1.0F}, [](const GradientAlphaKey& k) { return Alpha{k.alpha}; }).value;
    return result;
}

} // namespace Korvale::Engine
