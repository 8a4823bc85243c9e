#pragma once

// Fits tiled sprites (repeating backgrounds, patterned panels) to the camera's view: the sprite is
// placed like any fitted object, but its drawn size grows instead of its scale, so the tiles repeat
// rather than stretch.

#include "library/utils/SceneUtils.h"

#include <string>

namespace Korvale::Engine
{
class SpriteRenderer;
class Text;
} // namespace Korvale::Engine

namespace Korvale::Library::Utils
{

class UISceneUtils
{
public:
    // TransformToFill on the sprite's object, then the resulting local scale (x, y) becomes the tiled
    // sprite's size and the local scale goes back to (1, 1, 1).
    static void LayoutTiledSprite(Engine::SpriteRenderer& uiSprite, float distanceFromCamera,
                                  const Engine::Camera& camera, SceneUtils::Anchor anchor,
                                  float horizontalRatio, float verticalRatio, float margin);
    // Shows `label` wrapped to `width` as a `TextWrapper` wraps it, for texts set now and then.
    static void WrapToWidth(Engine::Text& text, const std::string& label, float width);
};

} // namespace Korvale::Library::Utils
