/*
 * Turns local placement into world placement through the parent chain, caching only the matrix.
 * Setters store the local value and mark the subtree stale; LocalToWorldMatrix rebuilds on demand,
 * while Position and Rotation are worked out on each call.
 */
#include "engine/scene/Transform.h"

#include "engine/scene/SceneObject.h"

namespace Korvale::Engine
{

Transform::Transform(const SceneObject& ownerObject)
    : owner(&ownerObject)
{
}

void Transform::SetLocalPosition(Vector3 position)
{
    localPosition = position;
    MarkMoved();
}

void Transform::SetLocalRotation(Quaternion rotation)
{
    localRotation = rotation;
    MarkMoved();
}

void Transform::SetLocalScale(Vector3 scale)
{
    localScale = scale;
    MarkMoved();
}

void Transform::MarkMoved()
{
    if (worldStale)
    {
        return;
    }
    worldStale = true;
    for (std::size_t i = 0; i < owner->ChildCount(); ++i)
    {
        owner->Child(i).GetTransform().MarkMoved();
    }
}

const Matrix4x4& Transform::LocalToWorldMatrix() const
{
    if (worldStale)
    {
        // The parent is brought up to date first, so a fresh transform never sits under a stale
        // one.
        world = parent != nullptr ? parent->LocalToWorldMatrix() * LocalMatrix() : LocalMatrix();
        worldStale = false;
    }
    return world;
}

Vector3 Transform::Position() const
{
    // An unrotated parent at x 10 with scale 2 puts local x 1 at world x 12.
    return parent != nullptr ? parent->LocalToWorldMatrix().MultiplyPoint(localPosition) : localPosition;
}

Quaternion Transform::Rotation() const
{
    return parent != nullptr ? parent->Rotation() * localRotation : localRotation;
}

void Transform::SetPosition(Vector3 position)
{
    SetLocalPosition(parent != nullptr ? parent->WorldToLocalMatrix().MultiplyPoint(position) : position);
}

} // namespace Korvale::Engine
