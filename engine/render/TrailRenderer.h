#pragma once

// A ribbon left behind a moving object: while emitting, the object's position is recorded as it
// moves; each point lives for the trail's time and the ribbon, turned to face the camera, fades
// through the colour gradient from its head (0, just emitted) to its tail (1, about to vanish).
// Stopping the emission lets the ribbon fade out; Clear erases it at once.

#include "engine/render/AnimationCurve.h"
#include "engine/render/Drawable.h"
#include "engine/render/Gradient.h"
#include "engine/render/Mesh.h"

#include <optional>
#include <vector>

namespace Korvale::Engine
{

class TrailRenderer final : public Drawable
{
public:
    // Room for this many points is made up front; a longer ribbon drops its oldest points.
    static constexpr std::size_t MAX_POINTS = 512;

    TrailRenderer();

    // Seconds a point lives.
    float Time() const { return time; }
    void SetTime(float seconds) { time = seconds; }
    float Width() const { return width; }
    void SetWidth(float value) { width = value; }
    // Multiplies the width from head (0) to tail (1); none keeps it constant.
    void SetWidthCurve(std::optional<AnimationCurve> curve) { widthCurve = std::move(curve); }
    const Gradient& ColorGradient() const { return gradient; }
    void SetColorGradient(const Gradient& value) { gradient = value; }
    // A new point is recorded once the object has moved this far from the last one.
    float MinVertexDistance() const { return minVertexDistance; }
    void SetMinVertexDistance(float value) { minVertexDistance = value; }

    bool IsEmitting() const { return emitting; }
    void SetEmitting(bool value);
    void Clear();
    std::size_t PointCount() const { return count; }
    // Point i counted from the oldest.
    Vector3 PointPosition(std::size_t index) const;

    void Simulate(float deltaTime) override;
    bool HasEffects() const override { return true; }
    const Mesh* PrepareMesh(const ViewInfo& view) override;
    bool HasWorldSpaceVertices() const override { return true; }
    bool FacesCamera() const override { return true; }
    DefaultLook Look() const override { return DefaultLook::Transparent; }

private:
    struct Point
    {
        Vector3 position;
        float age = 0.0F;
    };
    Point& At(std::size_t index) { return points[(first + index) % MAX_POINTS]; }
    const Point& At(std::size_t index) const { return points[(first + index) % MAX_POINTS]; }
    void Push(Vector3 position);

    float time = 1.0F;
    float width = 0.1F;
    std::optional<AnimationCurve> widthCurve;
    Gradient gradient;
    float minVertexDistance = 0.05F;
    bool emitting = true;
    std::vector<Point> points;
    std::size_t first = 0;
    std::size_t count = 0;
    Mesh mesh;
};

} // namespace Korvale::Engine
