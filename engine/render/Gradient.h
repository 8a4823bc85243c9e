#pragma once

// A colour gradient as content: colour keys and alpha keys over 0..1, blended linearly and held
// flat before the first and after the last key of each kind.

#include "engine/core/Vector.h"

#include <vector>

namespace Korvale::Engine
{

struct GradientColorKey
{
    float time = 0.0F;
    Color color;
};

struct GradientAlphaKey
{
    float time = 0.0F;
    float alpha = 1.0F;
};

class Gradient
{
public:
    // White and opaque everywhere.
    Gradient() = default;
    // Keys are sorted by time.
    Gradient(std::vector<GradientColorKey> colorKeys, std::vector<GradientAlphaKey> alphaKeys);

    Color Evaluate(float time) const;
    const std::vector<GradientColorKey>& ColorKeys() const { return colorKeys; }
    const std::vector<GradientAlphaKey>& AlphaKeys() const { return alphaKeys; }

private:
    std::vector<GradientColorKey> colorKeys;
    std::vector<GradientAlphaKey> alphaKeys;
};

} // namespace Korvale::Engine
