/*
 * Stateless arithmetic on angles, colours and lengths, where the float and double normalisers
 * share one template so that both wrap by the same rule.
 */
#include "library/utils/MathUtils.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace Korvale::Library::Utils
{
namespace
{

template <class Real> Real Normalize(Real angle)
{
    Real result = std::fmod(angle, Real{360});
    // The remainder takes the sign of the angle: -90 stays -90 and becomes 270 here, while 450 is
    // already 90.
    if (result < Real{0})
    {
        result += Real{360};
    }
    // A tiny negative angle rounds up to 360 itself, which is not in [0, 360).
    return result >= Real{360} ? Real{0} : result;
}

} // namespace

Engine::Vector2 MathUtils::GetCoordsOnCircle(float angleDeg, float radius)
{
    const float theta = angleDeg * std::numbers::pi_v<float> / 180.0F;
    // The minus makes growing angles run counter-clockwise from straight up.
    return {-std::sin(theta) * radius, std::cos(theta) * radius};
}

float MathUtils::NormalizeAngle(float angle)
{
    return Normalize(angle);
}

double MathUtils::NormalizeAngle(double angle)
{
    return Normalize(angle);
}

Engine::Color MathUtils::Clamp(Engine::Color color)
{
    return {std::clamp(color.r, 0.0F, 1.0F), std::clamp(color.g, 0.0F, 1.0F), std::clamp(color.b, 0.0F, 1.0F),
            std::clamp(color.a, 0.0F, 1.0F)};
}

float MathUtils::CalculateDiagonal(float sideA, float sideB)
{
    return std::sqrt(sideA * sideA + sideB * sideB);
}

Engine::Quaternion MathUtils::FromEuler(Engine::Vector3 angles)
{
    // The rightmost factor acts on a vector first, so swapping factors changes the rotation.
    return Engine::Quaternion::AngleAxis(angles.x, {1, 0, 0}) *
           Engine::Quaternion::AngleAxis(angles.y, {0, 1, 0}) *
           Engine::Quaternion::AngleAxis(angles.z, {0, 0, 1});
}

} // namespace Korvale::Library::Utils
