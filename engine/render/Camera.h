#pragma once

// A perspective camera on its scene object: it looks along the object's +Z with +Y up and +X to
// the right. Viewport points are (0..1, 0..1, depth along the view axis) with (0, 0) at the bottom
// left; screen points are the same in pixels. It follows the screen's size as the input reports it,
// unless it draws into a render target (then it has the target's size) or was given a fixed size.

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

class RenderTexture;

enum class CameraClear
{
    // Clears colour and depth to the background colour.
    SolidColor,
    // Keeps what earlier cameras drew and clears depth only.
    DepthOnly,
    Nothing,
};

class Camera final : public Component
{
public:
    Camera()
        : Component(ComponentKind::Camera)
    {
    }
    float FieldOfView() const { return fieldOfView; }
    void SetFieldOfView(float verticalDegrees) { fieldOfView = verticalDegrees; }
    float NearClip() const { return nearClip; }
    float FarClip() const { return farClip; }
    void SetClipPlanes(float nearPlane, float farPlane);
    // Fixes the size in pixels instead of following the screen.
    void SetPixelSize(Vector2 size) { fixedPixelSize = size; }
    // Follows the screen again.
    void ClearPixelSize() { fixedPixelSize.reset(); }
    Vector2 PixelSize() const;
    float Aspect() const;
    Color BackgroundColor() const { return background; }
    void SetBackgroundColor(Color color) { background = color; }
    CameraClear ClearFlags() const { return clearFlags; }
    void SetClearFlags(CameraClear flags) { clearFlags = flags; }
    // Cameras draw in increasing depth; equal depths in scene order.
    float Depth() const { return depth; }
    void SetDepth(float value) { depth = value; }
    // Draws into this target instead of the screen; none draws to the screen. The target must
    // outlive the camera's use of it.
    void SetTargetTexture(RenderTexture* target) { targetTexture = target; }
    RenderTexture* TargetTexture() const { return targetTexture; }
    bool IsEnabled() const { return enabled; }
    void SetEnabled(bool value) { enabled = value; }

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
    std::optional<Vector2> fixedPixelSize;
    Color background{0, 0, 0, 1};
    CameraClear clearFlags = CameraClear::SolidColor;
    float depth = 0.0F;
    RenderTexture* targetTexture = nullptr;
    bool enabled = true;
};

} // namespace Korvale::Engine
