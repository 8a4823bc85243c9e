#pragma once

// Where a scene object stands: local position, rotation and scale relative to its parent. The world
// matrix is kept from one use to the next: a change of the transform, or of its parent, marks it and
// its whole subtree, and the next reader recomputes it.

#include "engine/core/Vector.h"

namespace Korvale::Engine
{

class SceneObject;

class Transform
{
public:
    Vector3 LocalPosition() const { return localPosition; }
    Quaternion LocalRotation() const { return localRotation; }
    Vector3 LocalScale() const { return localScale; }
    void SetLocalPosition(Vector3 position);
    void SetLocalRotation(Quaternion rotation);
    void SetLocalScale(Vector3 scale);

    const Transform* Parent() const { return parent; }
    Matrix4x4 LocalMatrix() const { return Matrix4x4::TRS(localPosition, localRotation, localScale); }
    const Matrix4x4& LocalToWorldMatrix() const;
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
    explicit Transform(const SceneObject& owner);
    // Marks this transform's world matrix and its descendants' for recomputing.
    void MarkMoved();

    const SceneObject* owner;
    const Transform* parent = nullptr;
    Vector3 localPosition;
    Quaternion localRotation;
    Vector3 localScale{1, 1, 1};
    // A stale transform has only stale descendants, so marking stops where it finds one.
    mutable Matrix4x4 world;
    mutable bool worldStale = true;
};

} // namespace Korvale::Engine
