#pragma once

// Angle and circle arithmetic shared by the staves, the planet and the menus. Angles are in degrees,
// 0 straight up (+Y), growing counter-clockwise.

#include "engine/core/Vector.h"

namespace Korvale::Library::Utils
{

class MathUtils
{
public:
    // Durations and sizes at or under this count as zero.
    static constexpr float ZERO_THRESHOLD = 0.001F;

    // The point at `angleDeg` on a circle of `radius` around the origin: 90 gives (-radius, 0).
    static Engine::Vector2 GetCoordsOnCircle(float angleDeg, float radius);
    // The same angle in [0, 360).
    static float NormalizeAngle(float angle);
    static double NormalizeAngle(double angle);
    // Each channel, alpha included, into [0, 1].
    static Engine::Color Clamp(Engine::Color color);
    static float CalculateDiagonal(float sideA, float sideB);
    // Rotation by Euler angles in degrees: a vector is turned about Z first, then Y, then X.
    static Engine::Quaternion FromEuler(Engine::Vector3 angles);
};

} // namespace Korvale::Library::Utils
