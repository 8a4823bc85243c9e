#pragma once

// A perspective camera on its scene object: it looks along the object's +Z with +Y up and +X to
// the right. Viewport points are (0..1, 0..1, depth along the view axis) with (0, 0) at the bottom
// left; screen points are the same in pixels.

#include "engine/core/Vector.h"
#include "engine/scene/Component.h"

#include <optional>

namespace Korvale::Engine
{

struct Ray
{
    Vector3 origin;
    Vector3 direction;
    Vector3 GetPoint(float distance) const { return origin + direction * distance; }
};

struct Plane
{
    Vector3 normal;
    float distance = 0.0F;

    static Plane FromNormalAndPoint(Vector3 normal, Vector3 point);
    // The distance along the ray to the plane; none when the ray runs parallel or points away.
    std::optional<float> Raycast(const Ray& ray) const;
};

class Camera final : public Component
{
public:
    float FieldOfView() const { return fieldOfView; }
    void SetFieldOfView(float verticalDegrees) { fieldOfView = verticalDegrees; }
    float NearClip() const { return nearClip; }
    float FarClip() const { return farClip; }
    void SetClipPlanes(float nearPlane, float farPlane);
    // Follows the screen: the launcher passes every size change on.
    void SetPixelSize(Vector2 size) { pixelSize = size; }
    Vector2 PixelSize() const { return pixelSize; }
    float Aspect() const { return pixelSize.y > 0.0F ? pixelSize.x / pixelSize.y : 1.0F; }
    Color BackgroundColor() const { return background; }
    void SetBackgroundColor(Color color) { background = color; }

    Vector3 WorldToViewportPoint(Vector3 world) const;
    Vector3 ViewportToWorldPoint(Vector3 viewport) const;
    Vector3 WorldToScreenPoint(Vector3 world) const;
    Vector3 ScreenToWorldPoint(Vector3 screen) const;
    Ray ViewportPointToRay(Vector2 viewport) const;
    Ray ScreenPointToRay(Vector2 screen) const;

    Matrix4x4 ViewMatrix() const;
    Matrix4x4 ProjectionMatrix() const;

private:
    float fieldOfView = 60.0F;
    float nearClip = 0.3F;
    float farClip = 1000.0F;
    Vector2 pixelSize{1280, 720};
    Color background{0, 0, 0, 1};
};

} // namespace Korvale::Engine
