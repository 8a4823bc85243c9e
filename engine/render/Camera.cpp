/*
 * Converts between world, viewport and screen points and builds the view and projection matrices.
 * The screen functions scale by the pixel size and rely on the viewport ones, which work in the
 * camera's local space, where half the visible height at a depth is that depth times the tangent
 * of half the field of view. Rays come from unprojecting two depths.
 */
#include "engine/render/Camera.h"

#include "engine/input/Input.h"
#include "engine/render/RenderTexture.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"

#include <cmath>
#include <numbers>
#include <stdexcept>

namespace Korvale::Engine
{
namespace
{

// Dividing by 360 halves the angle and turns degrees into radians at once; 60 degrees gives about
// 0.577.
float TanHalf(float fieldOfViewDeg)
{
    return std::tan(fieldOfViewDeg * std::numbers::pi_v<float> / 360.0F);
}

} // namespace

Plane Plane::FromNormalAndPoint(Vector3 normal, Vector3 point)
{
    const Vector3 unit = normal.Normalized();
    // Points on the plane satisfy Dot(normal, p) + distance = 0, so an upward plane through y = 2
    // stores -2.
    return {unit, -Vector3::Dot(unit, point)};
}

std::optional<float> Plane::Raycast(const Ray& ray) const
{
    const float facing = Vector3::Dot(ray.direction, normal);
    if (std::abs(facing) < 1e-6F)
    {
        return std::nullopt;
    }
    // From y = 5 straight down onto that plane at y = 2: -(5 - 2) / -1 = 3. The result counts
    // lengths of the ray's direction, which GetPoint expects too.
    const float along = -(Vector3::Dot(ray.origin, normal) + distance) / facing;
    if (along < 0.0F)
    {
        return std::nullopt;
    }
    return along;
}

void Camera::SetClipPlanes(float nearPlane, float farPlane)
{
    // Written as negated comparisons so that NaN is refused as well; nothing is stored before the
    // check passes.
    if (!(nearPlane > 0.0F) || !(farPlane > nearPlane))
    {
        throw std::invalid_argument("The clip planes need 0 < near < far.");
    }
    nearClip = nearPlane;
    farClip = farPlane;
}

Vector2 Camera::PixelSize() const
{
    // The render target wins over a fixed size, and a fixed size over the screen.
    if (targetTexture != nullptr)
    {
        return targetTexture->Size();
    }
    if (fixedPixelSize)
    {
        return *fixedPixelSize;
    }
    const Vector2 screen = Owner().OwningScene().Context().input.ScreenSize();
    // Before the screen has a size, one pixel by one keeps the divisions by the pixel size
    // defined.
    return screen.x > 0.0F && screen.y > 0.0F ? screen : Vector2{1, 1};
}

float Camera::Aspect() const
{
    const Vector2 size = PixelSize();
    return size.y > 0.0F ? size.x / size.y : 1.0F;
}

Vector3 Camera::WorldToViewportPoint(Vector3 world) const
{
    const Transform& transform = Owner().GetTransform();
    const Vector3 local = transform.Rotation().Inverse() * (world - transform.Position());
    const float depth = local.z;
    // A depth near zero is replaced only as a divisor; the returned z keeps the real depth,
    // negative for points behind the camera.
    const float halfHeight = (std::abs(depth) > 1e-6F ? depth : 1e-6F) * TanHalf(fieldOfView);
    const float halfWidth = halfHeight * Aspect();
    // With a 90 degree field of view and aspect 1, local (2, 0, 4) has a half width of 4 and lands
    // at x = 0.5 + 2 / 8 = 0.75.
    return {0.5F + local.x / (2.0F * halfWidth), 0.5F + local.y / (2.0F * halfHeight), depth};
}

Vector3 Camera::ViewportToWorldPoint(Vector3 viewport) const
{
    const Transform& transform = Owner().GetTransform();
    const float halfHeight = viewport.z * TanHalf(fieldOfView);
    const float halfWidth = halfHeight * Aspect();
    const Vector3 local{(viewport.x - 0.5F) * 2.0F * halfWidth, (viewport.y - 0.5F) * 2.0F * halfHeight,
                        viewport.z};
    return transform.Position() + transform.Rotation() * local;
}

Vector3 Camera::WorldToScreenPoint(Vector3 world) const
{
    const Vector3 viewport = WorldToViewportPoint(world);
    const Vector2 pixelSize = PixelSize();
    return {viewport.x * pixelSize.x, viewport.y * pixelSize.y, viewport.z};
}

Vector3 Camera::ScreenToWorldPoint(Vector3 screen) const
{
    const Vector2 pixelSize = PixelSize();
    return ViewportToWorldPoint({screen.x / pixelSize.x, screen.y / pixelSize.y, screen.z});
}

Ray Camera::ViewportPointToRay(Vector2 viewport) const
{
    const Vector3 nearPoint = ViewportToWorldPoint({viewport.x, viewport.y, nearClip});
    // One unit deeper on the same viewport point gives the direction; the ray itself starts on the
    // near plane, not at the camera.
    const Vector3 farPoint = ViewportToWorldPoint({viewport.x, viewport.y, nearClip + 1.0F});
    return {nearPoint, (farPoint - nearPoint).Normalized()};
}

Ray Camera::ScreenPointToRay(Vector2 screen) const
{
    const Vector2 pixelSize = PixelSize();
    return ViewportPointToRay({screen.x / pixelSize.x, screen.y / pixelSize.y});
}

Matrix4x4 Camera::ViewMatrix() const
{
    // The camera looks along +Z; OpenGL's eye space looks along -Z, hence the flip.
    Matrix4x4 flip;
    flip.m[10] = -1.0F;
    return flip * Owner().GetTransform().LocalToWorldMatrix().Inverse();
}

Matrix4x4 Camera::ProjectionMatrix() const
{
    return Matrix4x4::Perspective(fieldOfView, Aspect(), nearClip, farClip);
}

} // namespace Korvale::Engine
