#pragma once

// Where a scene object stands: local position, rotation and scale relative to its parent.
// World values are derived on demand by walking up the parents, so nothing goes stale.

#include "engine/core/Vector.h"

namespace Korvale::Engine
{

class Transform
{
public:
    Vector3 LocalPosition() const { return localPosition; }
    Quaternion LocalRotation() const { return localRotation; }
    Vector3 LocalScale() const { return localScale; }
    void SetLocalPosition(Vector3 position) { localPosition = position; }
    void SetLocalRotation(Quaternion rotation) { localRotation = rotation; }
    void SetLocalScale(Vector3 scale) { localScale = scale; }

    const Transform* Parent() const { return parent; }
    Matrix4x4 LocalMatrix() const { return Matrix4x4::TRS(localPosition, localRotation, localScale); }
    Matrix4x4 LocalToWorldMatrix() const;
    Matrix4x4 WorldToLocalMatrix() const { return LocalToWorldMatrix().Inverse(); }
    Vector3 Position() const;
    Quaternion Rotation() const;
    void SetPosition(Vector3 position);

    // The object's axes in world space: +X right, +Y up, +Z forward.
    Vector3 Right() const { return Rotation() * Vector3{1, 0, 0}; }
    Vector3 Up() const { return Rotation() * Vector3{0, 1, 0}; }
    Vector3 Forward() const { return Rotation() * Vector3{0, 0, 1}; }

private:
    friend class SceneObject;
    const Transform* parent = nullptr;
    Vector3 localPosition;
    Quaternion localRotation;
    Vector3 localScale{1, 1, 1};
};

} // namespace Korvale::Engine
