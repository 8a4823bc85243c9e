/*
 * Implements the rotation and matrix arithmetic declared in the header. A matrix is 16 floats in
 * column-major order, the layout glm also uses, so projection, matrix product and inverse copy
 * into glm and back, while quaternion and matrix-vector products are written out by hand. Matrices
 * act on column vectors, so in a * b the right-hand transform applies first.
 */
#include "engine/core/Vector.h"

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>
#include <glm/mat4x4.hpp>
#include <numbers>

namespace Korvale::Engine
{
namespace
{

glm::mat4 ToGlm(const Matrix4x4& source)
{
    return glm::make_mat4(source.m);
}

Matrix4x4 FromGlm(const glm::mat4& source)
{
    Matrix4x4 result;
    const float* values = glm::value_ptr(source);
    for (int i = 0; i < 16; ++i)
    {
        result.m[i] = values[i];
    }
    return result;
}

} // namespace

Quaternion Quaternion::AngleAxis(float angleDeg, Vector3 axis)
{
    const Vector3 unit = axis.Normalized();
    // A quaternion holds half the rotation angle, so degrees go to radians and are halved in one
    // step (pi / 360). 90 degrees about y gives half = 0.785 and the result {0, 0.707, 0, 0.707}.
    const float half = angleDeg * std::numbers::pi_v<float> / 360.0F;
    const float s = std::sin(half);
    return {unit.x * s, unit.y * s, unit.z * s, std::cos(half)};
}

Quaternion operator*(Quaternion a, Quaternion b)
{
    return {a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y, a.w * b.y - a.x * b.z + a.y * b.w + a.z * b.x,
            a.w * b.z + a.x * b.y - a.y * b.x + a.z * b.w, a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z};
}

Vector3 operator*(Quaternion q, Vector3 v)
{
    const Vector3 u{q.x, q.y, q.z};
    // Rotates without building a matrix; the shortcut equals q * v * inverse(q) only while q has
    // length 1. For 90 degrees about z and v = (1, 0, 0), t is (0, 1.414, 0), t * w adds (0, 1, 0)
    // and the last cross product adds (-1, 0, 0), which leaves (0, 1, 0).
    const Vector3 t = Vector3::Cross(u, v) * 2.0F;
    return v + t * q.w + Vector3::Cross(u, t);
}

Matrix4x4 Matrix4x4::TRS(Vector3 translation, Quaternion rotation, Vector3 scale)
{
    // Each column is a local axis scaled first and rotated after; the translation fills the fourth
    // column unrotated and unscaled.
    const Vector3 right = rotation * Vector3{scale.x, 0, 0};
    const Vector3 up = rotation * Vector3{0, scale.y, 0};
    const Vector3 forward = rotation * Vector3{0, 0, scale.z};
    Matrix4x4 result;
    const float values[16] = {
        right.x,   right.y,   right.z,   0, up.x,          up.y,          up.z,          0,
        forward.x, forward.y, forward.z, 0, translation.x, translation.y, translation.z, 1};
    for (int i = 0; i < 16; ++i)
    {
        result.m[i] = values[i];
    }
    return result;
}

Matrix4x4 Matrix4x4::Perspective(float verticalFovDeg, float aspect, float nearPlane, float farPlane)
{
    return FromGlm(glm::perspective(glm::radians(verticalFovDeg), aspect, nearPlane, farPlane));
}

Matrix4x4 operator*(const Matrix4x4& a, const Matrix4x4& b)
{
    return FromGlm(ToGlm(a) * ToGlm(b));
}

Matrix4x4 Matrix4x4::Inverse() const
{
    return FromGlm(glm::inverse(ToGlm(*this)));
}

Vector4 Matrix4x4::Multiply(Vector4 v) const
{
    return {m[0] * v.x + m[4] * v.y + m[8] * v.z + m[12] * v.w,
            m[1] * v.x + m[5] * v.y + m[9] * v.z + m[13] * v.w,
            m[2] * v.x + m[6] * v.y + m[10] * v.z + m[14] * v.w,
            m[3] * v.x + m[7] * v.y + m[11] * v.z + m[15] * v.w};
}

Vector3 Matrix4x4::MultiplyPoint(Vector3 p) const
{
    const Vector4 r = Multiply({p.x, p.y, p.z, 1.0F});
    // An affine matrix gives w = 1 and the division changes nothing; after a projection it is the
    // perspective divide. With w = 0 the components are returned undivided rather than as
    // infinities.
    const float w = r.w != 0.0F ? r.w : 1.0F;
    return {r.x / w, r.y / w, r.z / w};
}

Vector3 Matrix4x4::MultiplyVector(Vector3 v) const
{
    // With w = 0 the fourth column drops out, so translation has no effect; rotation and scale
    // still apply, and the result is not normalised.
    const Vector4 r = Multiply({v.x, v.y, v.z, 0.0F});
    return {r.x, r.y, r.z};
}

} // namespace Korvale::Engine
