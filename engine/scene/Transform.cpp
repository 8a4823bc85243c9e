#include "engine/scene/Transform.h"

namespace Korvale::Engine
{

Matrix4x4 Transform::LocalToWorldMatrix() const
{
    return parent != nullptr ? parent->LocalToWorldMatrix() * LocalMatrix() : LocalMatrix();
}

Vector3 Transform::Position() const
{
    return parent != nullptr ? parent->LocalToWorldMatrix().MultiplyPoint(localPosition) : localPosition;
}

Quaternion Transform::Rotation() const
{
    return parent != nullptr ? parent->Rotation() * localRotation : localRotation;
}

void Transform::SetPosition(Vector3 position)
{
    localPosition = parent != nullptr ? parent->WorldToLocalMatrix().MultiplyPoint(position) : position;
}

} // namespace Korvale::Engine
