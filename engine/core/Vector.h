/*
 * Defines the vector, colour, quaternion and matrix values and the arithmetic between them. Short
 * componentwise operations are inline here, while those needing trigonometry or glm live in the
 * source file. Quaternions rotate vectors and feed TRS, which packs translation, rotation and
 * scale into a matrix; matrices are then combined by product and applied to points or directions.
 * Equality compares components exactly, with no tolerance, so results computed in different ways
 * may differ in the last bits.
 */
#pragma once

// Small value types for positions, directions, colours and rotations, shared by every layer.
// They stay plain aggregates so that tables of them cost nothing to copy or compare.

#include <cmath>

namespace Korvale::Engine
{

struct Vector2
{
    float x = 0.0F;
    float y = 0.0F;

    friend constexpr Vector2 operator+(Vector2 a, Vector2 b) { return {a.x + b.x, a.y + b.y}; }
    friend constexpr Vector2 operator-(Vector2 a, Vector2 b) { return {a.x - b.x, a.y - b.y}; }
    friend constexpr Vector2 operator*(Vector2 a, float s) { return {a.x * s, a.y * s}; }
    friend constexpr bool operator==(Vector2 a, Vector2 b) = default;
    float Length() const { return std::sqrt(x * x + y * y); }
};

struct Vector3
{
    float x = 0.0F;
    float y = 0.0F;
    float z = 0.0F;

    friend constexpr Vector3 operator+(Vector3 a, Vector3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
    friend constexpr Vector3 operator-(Vector3 a, Vector3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
    friend constexpr Vector3 operator-(Vector3 a) { return {-a.x, -a.y, -a.z}; }
    friend constexpr Vector3 operator*(Vector3 a, float s) { return {a.x * s, a.y * s, a.z * s}; }
    friend constexpr Vector3 operator*(float s, Vector3 a) { return a * s; }
    friend constexpr bool operator==(Vector3 a, Vector3 b) = default;
    static constexpr float Dot(Vector3 a, Vector3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
    // The order of the arguments sets the sign: x cross y is +z, y cross x is -z. Parallel or zero
    // inputs give the zero vector.
    static constexpr Vector3 Cross(Vector3 a, Vector3 b)
    {
        return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
    }
    static constexpr Vector3 Scale(Vector3 a, Vector3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
    float Length() const { return std::sqrt(Dot(*this, *this)); }
    Vector3 Normalized() const
    {
        const float length = Length();
        // A zero vector comes back as zero instead of dividing by zero, so callers may get a
        // result whose length is not 1.
        return length > 0.0F ? *this * (1.0F / length) : Vector3{};
    }
    static float Distance(Vector3 a, Vector3 b) { return (a - b).Length(); }
};

struct Vector4
{
    float x = 0.0F;
    float y = 0.0F;
    float z = 0.0F;
    float w = 0.0F;

    friend constexpr bool operator==(Vector4 a, Vector4 b) = default;
};

// RGBA with components in 0..1.
struct Color
{
    float r = 0.0F;
    float g = 0.0F;
    float b = 0.0F;
    // A default colour is opaque black, and one built from three components is opaque as well.
    float a = 1.0F;

    // Tints one colour by another, alpha included: white with alpha 1 leaves the other unchanged,
    // and two alphas of 0.5 give 0.25.
    friend constexpr Color operator*(Color p, Color q)
    {
        return {p.r * q.r, p.g * q.g, p.b * q.b, p.a * q.a};
    }
    friend constexpr bool operator==(Color p, Color q) = default;
};

// A unit quaternion; the identity by default.
struct Quaternion
{
    float x = 0.0F;
    float y = 0.0F;
    float z = 0.0F;
    float w = 1.0F;

    static Quaternion AngleAxis(float angleDeg, Vector3 axis);
    // The product applies `b` first, then `a`, when rotating a vector.
    friend Quaternion operator*(Quaternion a, Quaternion b);
    // Expects a quaternion of length 1; any other length distorts the vector as well as turning
    // it.
    friend Vector3 operator*(Quaternion q, Vector3 v);
    friend constexpr bool operator==(Quaternion a, Quaternion b) = default;
    // Negating the vector part is the full inverse only at length 1, which is why nothing is
    // divided by the squared length.
    Quaternion Inverse() const { return {-x, -y, -z, w}; }
};

// Column-major 4x4 matrix, as the shaders take it.
struct Matrix4x4
{
    // The element at a row and column is m[column * 4 + row], so a translation sits in m[12],
    // m[13] and m[14]. The default is the identity.
    float m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

    static Matrix4x4 TRS(Vector3 translation, Quaternion rotation, Vector3 scale);
    static Matrix4x4 Perspective(float verticalFovDeg, float aspect, float nearPlane, float farPlane);
    friend Matrix4x4 operator*(const Matrix4x4& a, const Matrix4x4& b);
    Matrix4x4 Inverse() const;
    // Takes p as a position: translation applies, and the result is divided by w.
    Vector3 MultiplyPoint(Vector3 p) const;
    Vector4 Multiply(Vector4 v) const;
    // Takes v as a direction or offset, which translation must not move.
    Vector3 MultiplyVector(Vector3 v) const;
};

} // namespace Korvale::Engine
