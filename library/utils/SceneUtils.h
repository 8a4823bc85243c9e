#pragma once

// Fits flat objects (backgrounds, overlays, panels) to the camera's view: an object spans a given
// fraction of the view at a given distance, touches the anchored edge and keeps a margin inside it.

#include "engine/core/Vector.h"

namespace Korvale::Engine
{
class Camera;
class SceneObject;
} // namespace Korvale::Engine

namespace Korvale::Library::Utils
{

class SceneUtils
{
public:
    // The edge an object is fitted against. Left and Right turn the object by 90 and 270 degrees;
    // FillProp keeps its proportions and covers the whole area. Tuning values store the number.
    enum class Anchor : int
    {
        Top = 0,
        Left = 1,
        Right = 2,
        Bottom = 3,
        Center = 4,
        FillProp = 5,
    };

    // The turn about the view axis (+Z) for `anchor`.
    static Engine::Quaternion GetRotationFromAnchor(Anchor anchor);
    // The local scale that makes an object of local scale `scale` cover the area.
    static Engine::Vector3 GetLocalScale(Anchor anchor, float xScaleWithMargin, float yScaleWithMargin,
                                         Engine::Vector3 scale);
    // Places, turns and scales `sceneObject` (a unit-sized flat object) so that it fills
    // `horizontalRatio` x `verticalRatio` of the view at `distanceFromCamera`, `margin` inside the
    // edges. The object's parent and the camera's parent are taken to share one frame of reference
    // (normally both stand at the scene's root).
    static void TransformToFill(Engine::SceneObject& sceneObject, float distanceFromCamera,
                                const Engine::Camera& camera, Anchor anchor, float horizontalRatio,
                                float verticalRatio, float margin);
    // In degrees, from the camera's vertical field of view and aspect.
    static float GetHorizontalFieldOfView(const Engine::Camera& camera);
};

} // namespace Korvale::Library::Utils
