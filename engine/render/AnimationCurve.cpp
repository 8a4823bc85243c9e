/*
 * Sorts the keys by time once, at construction, so that evaluation can find the two keys around a
 * time by binary search and blend their values and tangents with a cubic.
 */
#include "engine/render/AnimationCurve.h"

#include <algorithm>

namespace Korvale::Engine
{

AnimationCurve::AnimationCurve(std::vector<CurveKey> curveKeys)
    : keys(std::move(curveKeys))
{
    // Stable, so keys of equal time keep their given order; between the ends, the last of them
    // supplies the value from that time on.
    std::stable_sort(keys.begin(), keys.end(),
                     [](const CurveKey& a, const CurveKey& b) { return a.time < b.time; });
}

AnimationCurve AnimationCurve::Linear()
{
    // Slope 1 at both ends reduces the cubic to a straight line.
    return AnimationCurve({{0, 0, 1, 1}, {1, 1, 1, 1}});
}

AnimationCurve AnimationCurve::EaseInOut()
{
    return AnimationCurve({{0, 0, 0, 0}, {1, 1, 0, 0}});
}

float AnimationCurve::Evaluate(float time) const
{
    if (keys.empty())
    {
        return 0.0F;
    }
    if (time <= keys.front().time)
    {
        return keys.front().value;
    }
    if (time >= keys.back().time)
    {
        return keys.back().value;
    }
    const auto next = std::upper_bound(keys.begin(), keys.end(), time,
                                       [](float t, const CurveKey& key) { return t < key.time; });
    const CurveKey& a = *(next - 1);
    const CurveKey& b = *next;
    const float span = b.time - a.time;
    if (span <= 0.0F)
    {
        return b.value;
    }
    const float t = (time - a.time) / span;
    const float t2 = t * t;
    const float t3 = t2 * t;
    const float h00 = 2 * t3 - 3 * t2 + 1;
    const float h10 = t3 - 2 * t2 + t;
    const float h01 = -2 * t3 + 3 * t2;
    const float h11 = t3 - t2;
    // Tangents are slopes per unit of time, hence the factor span. EaseInOut at 0.25 has only h01
    // left: -2 * 0.015625 + 3 * 0.0625 = 0.15625.
    return h00 * a.value + h10 * span * a.outTangent + h01 * b.value + h11 * span * b.inTangent;
}

} // namespace Korvale::Engine
