#pragma once

// An easing curve: keys with values and tangents, evaluated by cubic Hermite interpolation between
// keys and held flat before the first key and after the last.

#include <vector>

namespace Korvale::Engine
{

struct CurveKey
{
    float time = 0.0F;
    float value = 0.0F;
    float inTangent = 0.0F;
    float outTangent = 0.0F;
};

class AnimationCurve
{
public:
    AnimationCurve() = default;
    // Keys must be in increasing time; they are sorted if they are not.
    explicit AnimationCurve(std::vector<CurveKey> keys);

    // A straight line from (0, 0) to (1, 1), and the ease in and out from 0 to 1.
    static AnimationCurve Linear();
    static AnimationCurve EaseInOut();

    float Evaluate(float time) const;
    const std::vector<CurveKey>& Keys() const { return keys; }

private:
    std::vector<CurveKey> keys;
};

} // namespace Korvale::Engine
