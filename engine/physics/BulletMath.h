#pragma once

// Conversions between the engine's value types and Bullet's, for the physics module's sources only.

#include "engine/core/Vector.h"

#include <LinearMath/btQuaternion.h>
#include <LinearMath/btVector3.h>

namespace Korvale::Engine
{

inline btVector3 ToBullet(Vector3 v)
{
    return {v.x, v.y, v.z};
}

inline btQuaternion ToBullet(Quaternion q)
{
    return {q.x, q.y, q.z, q.w};
}

inline Vector3 FromBullet(const btVector3& v)
{
    return {static_cast<float>(v.x()), static_cast<float>(v.y()), static_cast<float>(v.z())};
}

inline Quaternion FromBullet(const btQuaternion& q)
{
    return {static_cast<float>(q.x()), static_cast<float>(q.y()), static_cast<float>(q.z()),
            static_cast<float>(q.w())};
}

} // namespace Korvale::Engine
